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

// Runs frames as the event loop would, and lets the window system deliver its events.
void Frames(int n);
// Clicks the left button at window pixel (x, y), moving there first.
void ClickAt(int x, int y);
// Window pixel of a world point through the current view.
void WorldToScreen(b2Vec2 p, int* x, int* y);
// Centre of a panel control.
void PanelCentre(const char* label, int* x, int* y);
// The window's pixels of the frame just drawn, and one of them.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
Rgb PixelAt(const std::vector<uint8_t>& frame, int x, int y);
// Overlay text colour.
constexpr Rgb k_textPink{230, 153, 153};
// Bands of consecutive rows in [y0, y1) that hold a pixel of `colour` between x0 and x1.
int TextBands(const std::vector<uint8_t>& frame, Rgb colour, int x0, int x1, int y0, int y1);

// Puts the view and settings back to their start values.
void ResetView();
