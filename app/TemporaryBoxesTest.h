#pragma once

#include "Test.h"

// A few boxes and circles resting on a ground edge: a small scene for the shell to run until the
// demo takes its row in the table of tests.
class TemporaryBoxesTest : public Test {
public:
    TemporaryBoxesTest();
    static Test* Create() { return new TemporaryBoxesTest; }

    // Where the scene's bodies start; the shell's end-to-end tests aim at them.
    static constexpr float k_groundY = 0.0f;
    static constexpr float k_boxX = -4.0f;
    static constexpr float k_boxHalfSize = 1.5f;
};
