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

}  // namespace
