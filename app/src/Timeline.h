#pragma once

// The timeline: the recording of the running test's world (StepRing.h), the bar along the bottom
// of the world view that shows the recorded span and the step shown, and the past. While a past
// step is shown the world is neither stepped nor changed: the frame draws the recorded step, the
// Body window reads it, and what would change the world is refused until the live world is back
// (playing forward to the end, or END).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "StepRing.h"

class Test;
struct b2Vec2;
class b2Body;

namespace skyrig {

struct BranchJob;

struct TimelineState {
    TimelineState();
    ~TimelineState();
    StepRing ring;
    // The scene text the run started from: the authored document's when the scene was edited,
    // else the file's as read. Empty for a test built in code.
    std::string startText;
    // The past: the index of the step shown, while `inPast`.
    bool inPast = false;
    size_t shown = 0;
    // Playing the recording: -1 backward, 1 forward, 0 not; `position` the fractional index.
    int playing = 0;
    double position = 0.0;
    int speedIndex = 2;
    // Where a window of the timeline was in the last frame (for the input routing).
    struct WindowRect {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool shown = false;
        bool Contains(float x, float y) const {
            return shown && x >= x0 && x < x1 && y >= y0 && y < y1;
        }
    };
    // The bar, and the energy plot's window over it (in the past and while paused).
    WindowRect bar, plot;
    // The run's outline (the bar's "Outline" switch): whether it is asked for, and its window.
    bool outlineShown = false;
    WindowRect outline;
    // The texts the run's AdoptRead commands read, in the log's order, and how much of the log
    // has been looked at for them.
    std::vector<std::string> adoptedTexts;
    size_t logSeen = 0;
    // Run from here: the replay under way, and what the last one found when it differed.
    std::unique_ptr<BranchJob> branch;
    std::string branchMessage;
};

TimelineState& Timeline();

// Speeds the recording plays at, and the one chosen.
constexpr double k_timelineSpeeds[] = {0.25, 0.5, 1.0, 2.0, 4.0};
double TimelineSpeed();

// A new test (start, restart, switch of tests) starts a new recording.
void TimelineTestMade();
// Before the frame's step: playing moves the step shown.
void TimelineBeforeFrame();
// After the frame's step: records the world when the step moved it (its count of steps taken
// with a time above zero went up from `stepCountBefore`).
void TimelineAfterStep(int32_t stepCountBefore);
// The frame in place of the test's step while a past step is shown: the recorded bodies drawn
// with their fixtures at their recorded places, the selection outlined, a line saying which step.
void TimelineDrawPast();

bool TimelineShowingPast();
bool TimelinePlaying();
// Shows held step `index` (clamped); the newest step shown from the live world stays live.
void TimelineSeek(size_t index);
// Shows the held step whose count of world steps is `worldSteps`; false when none is held.
bool TimelineSeekStep(int64_t worldSteps);
// Back to the live world.
void TimelineLeavePast();
// Moves the step shown by `steps` (back when negative), entering the past from the live world
// when it is paused; forward past the newest step returns to the live world.
void TimelineStepBy(long steps);
// The recorded step shown, or null when the live world is.
const RecordedStep* TimelineShownStep();
// The record of `body` at the step shown; null when it was not in the world then.
const RecordedBody* TimelineShownBody(const b2Body* body);
// Selects the body under `p` at the step shown (a dynamic one before others).
void TimelineSelectAt(const b2Vec2& p);

// Input: true when the timeline took the key (`,` `.` `<` `>`, END) or refused it in the past.
bool TimelineKeyboard(unsigned char key);
bool TimelineSpecialKey(int key);
// Said when an action would change the world while a past step is shown.
void TimelineRefuse();

// The bar (Dear ImGui, drawn by the panel) and whether a window pixel is on it.
void DrawTimelineBar();
bool TimelineBarOver(int x, int y);
// Pixels the bar took at the bottom of the world view in the last frame; 0 when not shown.
int TimelineBarHeight();
// The Body window's plots of the selected body over the recorded span, the energy plot shown
// over the bar (both in the past and while paused), and the Body window's fields of a past step.
void DrawBodyPlots(const b2Body* body);
void DrawEnergyPlot();
void PastBodyFields(Test& test, b2Body* body);

// The run's outline: the world's bodies in file order, each by its name (or "body N"), in the
// past saying when it was not in the world at the step shown; a click selects the body, so that
// the Body window shows it (as it was, in the past). Shown while the bar's "Outline" is on,
// outside Edit mode (which has the scene's own outline).
void DrawRunOutline();
bool RunOutlineShown();
std::string RunOutlineLabel(Test& test, const b2Body* body);
// The body's place in file order; -1 when it is not in the test's world.
int RunOutlineIndex(Test& test, const b2Body* body);

// "Recording: 4:12 of 6:40 held": the span held and the span the budget holds, at the rate set.
std::string TimelineRecordingLine();

}  // namespace skyrig
