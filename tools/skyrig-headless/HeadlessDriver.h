#pragma once

// The headless run itself: the real program's table of tests and shell, its frames run one after
// another as fast as they go, keys and clicks delivered before their frames, and the outputs
// written after the last one. The shell is shut down before it returns: the running test ends
// there, and with it a scene read still under way (its thread is joined), then the panel and the
// window.

#include "HeadlessOptions.h"

// Runs `options` (already parsed) in a window on the current display. Returns the exit status:
// 0 done, 1 a scene could not be read or an output could not be written (the reason on stderr).
// `program` names the process for freeglut. Runs once per process: freeglut starts only once.
int RunHeadlessProgram(const HeadlessOptions& options, char* program);
