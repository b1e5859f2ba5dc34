// Flights of the committed scene, measured through the headless driver exactly as the user's
// program runs it (60 Hz, the shell's frame and key routing).
//
// SKYRIG_FLIGHT_CYCLE_FRAMES sets the length of the cycle flight (the long run uses 12000).

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "HeadlessRun.h"

namespace {

const b2Vec2 k_centre(0.0f, 20.0f);

// No NaN anywhere in the platform's state, and it never leaves 30 units of (0, 20).
void ExpectSaneFlight(const HeadlessResult& run) {
    for (const FrameRow& row : run.rows) {
        ASSERT_FALSE(std::isnan(row.x) || std::isnan(row.y) || std::isnan(row.angle) ||
                     std::isnan(row.vx) || std::isnan(row.vy) || std::isnan(row.omega))
            << "frame " << row.step;
        ASSERT_LT(b2Distance(b2Vec2(row.x, row.y), k_centre), 30.0f) << "frame " << row.step;
    }
}

void ExpectCompleteRun(const HeadlessResult& run, int steps) {
    ASSERT_TRUE(run.error.empty()) << run.error;
    ASSERT_EQ(run.exitStatus, 0);
    ASSERT_EQ(static_cast<int>(run.rows.size()), steps);
    for (int i = 0; i < steps; ++i) ASSERT_EQ(run.rows[i].step, i);
}

TEST(Flight, ModeNoneHoldsStillAndUpright) {
    const int steps = 3000;
    const HeadlessResult run = RunHeadless(steps, "");
    ExpectCompleteRun(run, steps);
    ExpectSaneFlight(run);
    const FrameRow& start = run.rows[600];
    float maxAngle = 0, maxSpeed = 0, maxMove = 0;
    for (int i = 600; i < steps; ++i) {
        const FrameRow& row = run.rows[i];
        EXPECT_EQ(row.targetType, 0);
        maxAngle = std::fmax(maxAngle, std::fabs(row.angle));
        maxSpeed = std::fmax(maxSpeed, std::hypot(row.vx, row.vy));
        maxMove = std::fmax(maxMove, std::hypot(row.x - start.x, row.y - start.y));
    }
    EXPECT_LT(maxAngle, 0.35f);
    EXPECT_LT(maxSpeed, 1.0f);
    EXPECT_LT(maxMove, 3.0f);
    RecordProperty("maxAngle", std::to_string(maxAngle));
    RecordProperty("maxSpeed", std::to_string(maxSpeed));
    RecordProperty("maxMove", std::to_string(maxMove));
    printf("mode none, frames 600..3000: max |angle| %.4f rad, max speed %.3f, max move %.3f\n",
           maxAngle, maxSpeed, maxMove);
}

TEST(Flight, CycleModeVisitsEveryStaticTarget) {
    const char* env = getenv("SKYRIG_FLIGHT_CYCLE_FRAMES");
    const int steps = env ? atoi(env) : 12000;
    const int targets = CommittedTargetCount();
    ASSERT_GT(targets, 1);
    const HeadlessResult run = RunHeadless(steps, "a@0");
    ExpectCompleteRun(run, steps);
    ExpectSaneFlight(run);
    int advances = 0;
    int firstFullLoop = -1;
    std::set<int> left;
    for (int i = 1; i < steps; ++i) {
        EXPECT_EQ(run.rows[i].targetType, 1);
        if (run.rows[i].targetIndex != run.rows[i - 1].targetIndex) {
            // Arrival advances by exactly one, wrapping at the end.
            EXPECT_EQ(run.rows[i].targetIndex, (run.rows[i - 1].targetIndex + 1) % targets);
            left.insert(run.rows[i - 1].targetIndex);
            if (++advances == targets) firstFullLoop = i;
        }
    }
    EXPECT_EQ(static_cast<int>(left.size()), targets);
    EXPECT_GE(advances, targets);
    printf("cycle mode, %d frames: %d arrivals, every target visited by frame %d\n", steps,
           advances, firstFullLoop);
}

TEST(Flight, DynamicModeFollowsTheMovingTarget) {
    const int steps = 4001;
    const HeadlessResult run = RunHeadless(steps, "a@0,a@1");
    ExpectCompleteRun(run, steps);
    ExpectSaneFlight(run);
    double sum = 0;
    float worst = 0;
    for (int i = 1000; i <= 4000; ++i) {
        const FrameRow& row = run.rows[i];
        EXPECT_EQ(row.targetType, 2);
        const float d = std::hypot(row.x - row.dynX, row.y - row.dynY);
        sum += d;
        worst = std::fmax(worst, d);
    }
    const double mean = sum / 3001.0;
    EXPECT_LT(mean, 2.0);
    EXPECT_LT(worst, 5.0f);
    printf("dynamic mode, frames 1000..4000: mean distance %.3f, max %.3f\n", mean, worst);
}

// Where the platform is in the drawing area beside the panel (804 x 768 pixels), through the
// frame's view, as a fraction of the area's width and height from its middle.
b2Vec2 OffMiddle(const FrameRow& row) {
    const float width = 1024 - 220, height = 768;
    const float pixelsPerUnit = height / (50.0f * row.zoom);
    return b2Vec2(std::fabs(row.x - row.viewX) * pixelsPerUnit / width,
                  std::fabs(row.y - row.viewY) * pixelsPerUnit / height);
}

bool InMiddleThird(const b2Vec2& off) {
    return off.x < 1.0f / 6 && off.y < 1.0f / 6;
}

TEST(Flight, FollowingKeepsThePlatformInTheMiddleThirdOfTheView) {
    // Zoomed in so far that the flight between the targets leaves the middle third of a still
    // view (the view 14 units tall), and panned five units away before following starts.
    const int steps = 1000;
    std::string keys = "a@0";
    for (int i = 0; i < 12; ++i) keys += ",x@0";
    for (int i = 0; i < 10; ++i) keys += ",LEFT@0";
    const HeadlessResult still = RunHeadless(steps, keys);
    const HeadlessResult run = RunHeadless(steps, keys + ",f@1");
    ExpectCompleteRun(run, steps);
    ExpectSaneFlight(run);
    ExpectCompleteRun(still, steps);
    ASSERT_FALSE(InMiddleThird(OffMiddle(run.rows[0])));

    // From a second after "f" on, every frame.
    const int settled = 61;
    float worst = 0;
    int stillOutside = 0;
    for (int i = settled; i < steps; ++i) {
        const b2Vec2 off = OffMiddle(run.rows[i]);
        EXPECT_TRUE(InMiddleThird(off)) << "frame " << i << ": " << off.x << ", " << off.y;
        EXPECT_NEAR(run.rows[i].zoom, 0.2824f, 1e-4f);
        worst = std::fmax(worst, std::fmax(off.x, off.y));
        if (!InMiddleThird(OffMiddle(still.rows[i]))) ++stillOutside;
    }
    // Without following, the same flight is out of the middle third most of the time.
    EXPECT_GT(stillOutside, (steps - settled) / 2);
    printf(
        "following, frames %d..%d of cycling at zoom 0.28: platform at most %.3f of the view "
        "from its middle (a sixth is %.3f); a still view loses it in %d of those frames\n",
        settled, steps - 1, worst, 1.0 / 6, stillOutside);
}

}  // namespace
