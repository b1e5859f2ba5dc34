// Target rules: the dynamic target's circle, the mode key's cycle and texts, and arrival.

#include <gtest/gtest.h>

#include <vector>

#include "Flight.h"

namespace {

// DynamicTargetPosition(0) is (0, 25), the top of a radius-5 circle around (0, 20). A quarter turn
// clockwise from the top lands at (5, 20), so 393 steps is a quarter of the circle and a full turn
// takes about 4 × 393 = 1572 steps.
TEST(DynamicTarget, StartsAboveTheCentreAndRunsClockwise) {
    const b2Vec2 start = DynamicTargetPosition(0);
    EXPECT_FLOAT_EQ(start.x, 0.0f);
    EXPECT_FLOAT_EQ(start.y, 25.0f);
    const b2Vec2 quarter = DynamicTargetPosition(393);
    EXPECT_NEAR(quarter.x, 5.0f, 0.01f);
    EXPECT_NEAR(quarter.y, 20.0f, 0.01f);
    // The distance to the centre stays 5 for arbitrary step counts, including a large one where
    // error in the angle would show first.
    for (int n : {100, 700, 1234, 100000})
        EXPECT_NEAR(b2Distance(DynamicTargetPosition(n), b2Vec2(0, 20)), 5.0f, 1e-3f) << n;
}

// The key's cycle is None, then CycleStatic, then Dynamic, then back to None.
TEST(TargetMode, KeyCyclesThroughTheThreeModes) {
    EXPECT_STREQ(TargetModeText(TargetMode::None), "none");
    EXPECT_EQ(NextTargetMode(TargetMode::None), TargetMode::CycleStatic);
    EXPECT_STREQ(TargetModeText(TargetMode::CycleStatic), "cycle through static targets");
    EXPECT_EQ(NextTargetMode(TargetMode::CycleStatic), TargetMode::Dynamic);
    EXPECT_STREQ(TargetModeText(TargetMode::Dynamic), "dynamic target");
    EXPECT_EQ(NextTargetMode(TargetMode::Dynamic), TargetMode::None);
    // The numbers the headless driver writes.
    EXPECT_EQ(static_cast<int>(TargetMode::None), 0);
    EXPECT_EQ(static_cast<int>(TargetMode::CycleStatic), 1);
    EXPECT_EQ(static_cast<int>(TargetMode::Dynamic), 2);
    // A value outside the enum, here 7, still gets the dynamic text rather than an empty string or
    // a crash.
    EXPECT_STREQ(TargetModeText(static_cast<TargetMode>(7)), "dynamic target");
}

// Three bodies with no shapes stand in as targets 0, 1 and 2. Only their positions matter here.
class Arrival : public ::testing::Test {
protected:
    b2World world{b2Vec2(0, -10)};
    std::vector<b2Body*> targets;

    void SetUp() override {
        for (const b2Vec2& p : {b2Vec2(-5, 15), b2Vec2(0, 25), b2Vec2(5, 15)}) {
            b2BodyDef bd;
            bd.position = p;
            targets.push_back(world.CreateBody(&bd));
        }
    }
};

// near is sqrt(0.1² + 0.2²) ≈ 0.224 from target 1. That is inside the arrival distance, so only
// CycleStatic moves on from 1 to 2, and the other two modes keep the index.
TEST_F(Arrival, WithinTheArrivalDistanceAdvancesOnlyWhenCyclingStaticTargets) {
    const b2Vec2 near(0.1f, 25.2f);  // 0.224 from target 1
    EXPECT_EQ(AdvanceTargetIndex(TargetMode::CycleStatic, near, targets, 1), 2);
    EXPECT_EQ(AdvanceTargetIndex(TargetMode::None, near, targets, 1), 1);
    EXPECT_EQ(AdvanceTargetIndex(TargetMode::Dynamic, near, targets, 1), 1);
}

// Arriving at the last of the three targets gives index (2 + 1) wrapped to 0.
TEST_F(Arrival, LastTargetWrapsToTheFirst) {
    EXPECT_EQ(AdvanceTargetIndex(TargetMode::CycleStatic, b2Vec2(5, 15), targets, 2), 0);
}

// (0, 25.25) is exactly 0.25 from target 1 and does not count as arriving, so arrival needs a
// distance strictly below 0.25. (0, 20) is 5 away.
TEST_F(Arrival, AtOrBeyondTheDistanceStays) {
    EXPECT_EQ(AdvanceTargetIndex(TargetMode::CycleStatic, b2Vec2(0, 25.25f), targets, 1), 1);
    EXPECT_EQ(AdvanceTargetIndex(TargetMode::CycleStatic, b2Vec2(0, 20), targets, 1), 1);
}

// An empty list, or an index outside 0..size-1 such as 3 or -1, returns the index unchanged
// instead of reading a body.
TEST_F(Arrival, EmptyListOrBadIndexIsLeftAlone) {
    const std::vector<b2Body*> none;
    EXPECT_EQ(AdvanceTargetIndex(TargetMode::CycleStatic, b2Vec2(0, 25), none, 0), 0);
    EXPECT_EQ(AdvanceTargetIndex(TargetMode::CycleStatic, b2Vec2(0, 25), targets, 3), 3);
    EXPECT_EQ(AdvanceTargetIndex(TargetMode::CycleStatic, b2Vec2(0, 25), targets, -1), -1);
}

}  // namespace
