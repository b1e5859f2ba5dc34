#pragma once

// Run from here: the world of a past step rebuilt exactly by replaying the run's log on a
// worker thread (ReplayRun), each replayed step checked against the recording bit for bit. On a
// match the replayed test becomes the running test, live from that step, and the recording and
// the log after it are dropped; the first difference is shown and the running test stays.

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "RunReplay.h"
#include "StepRing.h"

namespace skyrig {

// A replay under way.
struct BranchJob {
    // The recorded step it rebuilds (its index in the ring and its count of world steps).
    size_t index = 0;
    int64_t untilStep = 0;
    // The step's world is written as a snapshot, and the running test stays.
    bool forSnapshot = false;
    std::atomic<int64_t> done{0};
    std::atomic<bool> cancel{false};
    std::future<ReplayOutcome> outcome;
    ~BranchJob();
};

// The run so far as ReplayRun takes it: the scene text it started from, its settings and log,
// and the text each of its AdoptRead commands read. Empty scenePath for a test built in code.
RunStart TimelineRunStart();

// Starts rebuilding the step shown; the notice says why not when it cannot. With `snapshot`,
// the rebuilt world is saved as a snapshot (bit for bit the world of that step) and the running
// test stays.
void TimelineRunFromHere(bool snapshot = false);
bool TimelineBranching();
// Share of the replay done (0 to 1), for the progress bar.
float TimelineBranchProgress();
void TimelineCancelBranch();
// The frame looks for a replay that has ended and acts on its outcome.
void TimelineTakeBranch();
// After each frame: the texts of AdoptRead commands the log gained since the last look.
void TimelineNoteAdoptedReads();

}  // namespace skyrig
