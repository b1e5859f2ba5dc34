#pragma once

// The shell started once per process in the test's private Xvfb, running a table of two probe
// tests that record what reaches them. Frames are run by calling SimulationLoop directly, the
// way the headless driver does.

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <vector>

#include "Shell.h"
#include "Test.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// What reached the probe tests.
struct ProbeLog {
    int constructed = 0;
    int destroyed = 0;
    std::vector<unsigned char> keys;
    std::vector<unsigned char> keysUp;
    int lastCreated = -1;  // table row of the last test made
};
ProbeLog& Log();

// A weightless world with one dynamic box of half size 1 at (0, 10).
class ProbeTest : public Test {
public:
    explicit ProbeTest(int row);
    ~ProbeTest() override;
    void Keyboard(unsigned char key) override { Log().keys.push_back(key); }
    void KeyboardUp(unsigned char key) override { Log().keysUp.push_back(key); }
    b2Body* box;
};

// Modifier keys the shell and the panel see.
extern int g_modifiers;

// Runs frames as the event loop would, and lets the window system deliver its events.
void Frames(int n);
// Clicks the left button at window pixel (x, y), moving there first.
void ClickAt(int x, int y);
// Window pixel of a world point through the current view.
void WorldToScreen(b2Vec2 p, int* x, int* y);
// Centre of a panel control.
void PanelCentre(const char* label, int* x, int* y);
// Puts the view and settings back to their start values.
void ResetView();
