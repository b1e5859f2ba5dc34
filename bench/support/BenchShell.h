#pragma once

// Benchmarks that time the real shell's frames start it here: the demo in row 0, then the scene
// files, the first of them chosen; no modifier key held; freeglut's own redraws off, so that
// only the frames the benchmark runs are drawn.

#include <GL/freeglut.h>

#include <string>
#include <vector>

#include "Shell.h"
#include "TestCatalog.h"

inline void StartBenchShell(const std::vector<std::string>& sceneFiles, const char* program) {
    using namespace skyrig;
    Shell().table = TableWithScenes(sceneFiles);
    Shell().testIndex = 1;
    Shell().modifiersSource = [] { return 0; };
    int argc = 1;
    std::string name = program;
    char* argv[] = {name.data(), nullptr};
    ShellStart(&argc, argv);
    glutDisplayFunc([] {});
    for (int i = 0; i < 10; ++i) glutMainLoopEvent();
}
