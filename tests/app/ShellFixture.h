#pragma once

// The shell started once per process in the test's private Xvfb, running a table of two probe
// tests that record what reaches them. Frames are run by calling SimulationLoop directly, the
// way the headless driver does.

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <vector>

#include "Shell.h"
#include "ShellFrames.h"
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
    // The box's centre is the tracked point while `tracks` is set; `following` asks the shell to
    // follow it, until the shell says stop.
    bool TrackedPoint(b2Vec2* point) const override;
    bool Following() const override { return following; }
    void StopFollowing() override { following = false; }
    b2Body* box;
    bool tracks = false;
    bool following = false;
};

// The running probe.
ProbeTest& Probe();

// Modifier keys the shell and the panel see.
extern int g_modifiers;

// Window pixel of a world point through the current view.
void WorldToScreen(b2Vec2 p, int* x, int* y);

// Puts the view and settings back to their start values.
void ResetView();
