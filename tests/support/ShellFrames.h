// The toolkit of tests that drive the real shell (they link the shell library): frames run as the
// headless driver runs them (the window system's events first, then one SimulationLoop), clicks
// on the window and on panel controls, and the window's pixels and text bands.
#pragma once

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Rgb.h"
#include "Shell.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// Starts the shell on Shell()'s table in the test's window, with frames left to the test (the
// window system's own redraws run none), and lets the window map.
inline void StartShellForTests() {
    int argc = 1;
    static char name[] = "skyrig-shell-test";
    static char* argv[] = {name, nullptr};
    skyrig::ShellStart(&argc, argv);
    glutDisplayFunc([] {});
    for (int i = 0; i < 10; ++i) glutMainLoopEvent();
}

// Ends the shell, then checks for leaks while the GL driver is still loaded.
inline void StopShellForTests() {
    skyrig::ShellShutdown();
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
}

inline void RunShellFrames(int n) {
    for (int i = 0; i < n; ++i) {
        glutMainLoopEvent();
        skyrig::SimulationLoop();
    }
}

// A left click at window pixel (x, y), moving there first, as a user clicks a panel control.
inline void ClickAt(int x, int y) {
    skyrig::MousePassiveMotion(x, y);
    RunShellFrames(1);
    skyrig::Mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
    RunShellFrames(1);
    skyrig::Mouse(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
    // The release frame acts on the click; the next one lets the panel let go of the control.
    RunShellFrames(2);
}

// Centre of a panel control, by its label, in the frame last drawn.
inline void PanelCentre(const char* label, int* x, int* y) {
    float x0, y0, x1, y1;
    ASSERT_TRUE(skyrig::ShellPanelItemRect(label, &x0, &y0, &x1, &y1)) << label;
    *x = int((x0 + x1) / 2);
    *y = int((y0 + y1) / 2);
}

// A click on the panel control with that label.
inline void ClickPanel(const char* label) {
    int x, y;
    PanelCentre(label, &x, &y);
    ClickAt(x, y);
}

// Overlay text colour.
constexpr Rgb k_textPink{230, 153, 153};

// One pixel of a frame ReadWindowPixels gave (rows from the top).
inline Rgb PixelAt(const std::vector<uint8_t>& frame, int x, int y) {
    const uint8_t* p = &frame[(size_t(y) * skyrig::Shell().width + x) * 3];
    return Rgb{p[0], p[1], p[2]};
}

// Bands of consecutive rows in [y0, y1) that hold a pixel within `tolerance` of `colour` between
// x0 and x1: lines of overlay text.
inline int TextBands(const std::vector<uint8_t>& frame, Rgb colour, int x0, int x1, int y0, int y1,
                     int tolerance = 0) {
    int bands = 0;
    bool inBand = false;
    for (int y = y0; y < y1; ++y) {
        bool found = false;
        for (int x = x0; x < x1 && !found; ++x)
            found = Near(PixelAt(frame, x, y), colour, tolerance);
        if (found && !inBand) ++bands;
        inBand = found;
    }
    return bands;
}
