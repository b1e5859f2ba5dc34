// Frames of the real shell, run as the headless driver runs them: the window system's events
// first, then one SimulationLoop. For tests that link the shell library.
#pragma once

#include <GL/freeglut.h>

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
    ShellStart(&argc, argv);
    glutDisplayFunc([] {});
    for (int i = 0; i < 10; ++i) glutMainLoopEvent();
}

// Ends the shell, then checks for leaks while the GL driver is still loaded.
inline void StopShellForTests() {
    ShellShutdown();
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
}

inline void RunShellFrames(int n) {
    for (int i = 0; i < n; ++i) {
        glutMainLoopEvent();
        SimulationLoop();
    }
}
