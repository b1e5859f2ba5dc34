#pragma once

// Makes a run again from its start: the scene read from the text the run started from, the
// logged commands applied before the world steps they preceded, each frame's world work done as
// the frame does it, nothing drawn. The physics library is deterministic for the same build and
// the same calls in the same order, so the replayed world is the run's, bit for bit.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "RunStart.h"
#include "Settings.h"
#include "Test.h"

// After replayed world step `step` (Test::WorldSteps() after it): empty when the world is as
// expected, else what differs, as "step 341: body 'crate 2' angular velocity".
using StepCheck = std::function<std::string(int64_t step, Test& test)>;
// Told after each replayed step; false cancels the replay.
using ReplayProgress = std::function<bool(int64_t done, int64_t total)>;
// Makes a test that plays `file` (the shape of the shell's FileTestCreateFcn).
using ReplayTestFactory = Test* (*)(const char* file);

struct ReplayOutcome {
    // The replayed test, ready to run on from there (null on error or when cancelled). It is no
    // longer replaying, and later reads of its world take the file again (ReadSceneFrom(null)):
    // a shell that plays an edited scene gives it its text again.
    std::unique_ptr<Test> test;
    // The settings as they are at that step.
    Settings settings;
    // World steps replayed.
    int64_t steps = 0;
    // The first StepCheck message, empty when all matched. The test is then the world of that
    // step.
    std::string difference;
    // Why it could not replay (cannot read, log cannot replay...).
    std::string error;
    bool cancelled = false;
};

// Makes a test with `make(start.scenePath)` (a TestEntry's fileFactory), has it read
// start.sceneText, and replays the log's commands and world steps until `untilStep` world steps
// have been made, without drawing (safe on a worker thread; no GL): the commands logged before
// step `untilStep` are applied, those at it and after are left for the caller to go on with.
// Stops at the first difference. The demo replays too (its hooks run as in the frame).
//
// The test must be a scene player (ScenePlayer, the demo included). It is made inside a
// ScenePlayer::WorldOnlyScope that reads no file, so that it uploads no pictures and the replay
// needs nothing of the scene file: the recorded text is the start. The demo's target mode lives in
// the shell's context: a demo replay starts from the mode as it is and changes it as the log
// does, so it must run where the shell is not using it.
ReplayOutcome ReplayRun(const RunStart& start, ReplayTestFactory make, int64_t untilStep,
                        const StepCheck& check = {}, const ReplayProgress& progress = {});

// Names body `index` (file order) of `test` as messages do: 'NAME', or #INDEX when unnamed.
std::string BodyLabel(Test& test, int index);
