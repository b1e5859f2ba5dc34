// Frames of the real shell, run as the headless driver runs them: the window system's events
// first, then one SimulationLoop. For tests that link the shell library.
#pragma once

#include <GL/freeglut.h>

#include "Shell.h"

inline void RunShellFrames(int n) {
    for (int i = 0; i < n; ++i) {
        glutMainLoopEvent();
        SimulationLoop();
    }
}
