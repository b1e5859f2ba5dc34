// Target rules: the dynamic target's circle, the mode key's cycle and texts, and arrival.

#include <gtest/gtest.h>

#include <vector>

#include "Targets.h"

namespace {

TEST(DynamicTarget, StartsAboveTheCentreAndRunsClockwise) {
    const b2Vec2 start = DynamicTargetPosition(0);
    EXPECT_FLOAT_EQ(start.x, 0.0f);
    EXPECT_FLOAT_EQ(start.y, 25.0f);
    const b2Vec2 quarter = DynamicTargetPosition(393);
    EXPECT_NEAR(quarter.x, 5.0f, 0.01f);
    EXPECT_NEAR(quarter.y, 20.0f, 0.01f);
    for (int n : {100, 700, 1234, 100000})
        EXPECT_NEAR(b2Distance(DynamicTargetPosition(n), b2Vec2(0, 20)), 5.0f, 1e-3f) << n;
}

TEST(TargetType, KeyCyclesThroughTheThreeModes) {
    EXPECT_STREQ(TargetTypeText(0), "none");
    EXPECT_STREQ(TargetTypeText(NextTargetType(0)), "cycle through static targets");
    EXPECT_STREQ(TargetTypeText(NextTargetType(1)), "dynamic target");
    EXPECT_EQ(NextTargetType(2), 0);
    EXPECT_STREQ(TargetTypeText(7), "dynamic target");
}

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

TEST_F(Arrival, WithinTheArrivalDistanceAdvancesOnlyInModeOne) {
    const b2Vec2 near(0.1f, 25.2f);  // 0.224 from target 1
    EXPECT_EQ(AdvanceTargetIndex(1, near, targets, 1), 2);
    EXPECT_EQ(AdvanceTargetIndex(0, near, targets, 1), 1);
    EXPECT_EQ(AdvanceTargetIndex(2, near, targets, 1), 1);
}

TEST_F(Arrival, LastTargetWrapsToTheFirst) {
    EXPECT_EQ(AdvanceTargetIndex(1, b2Vec2(5, 15), targets, 2), 0);
}

TEST_F(Arrival, AtOrBeyondTheDistanceStays) {
    EXPECT_EQ(AdvanceTargetIndex(1, b2Vec2(0, 25.25f), targets, 1), 1);
    EXPECT_EQ(AdvanceTargetIndex(1, b2Vec2(0, 20), targets, 1), 1);
}

TEST_F(Arrival, EmptyListOrBadIndexIsLeftAlone) {
    const std::vector<b2Body*> none;
    EXPECT_EQ(AdvanceTargetIndex(1, b2Vec2(0, 25), none, 0), 0);
    EXPECT_EQ(AdvanceTargetIndex(1, b2Vec2(0, 25), targets, 3), 3);
    EXPECT_EQ(AdvanceTargetIndex(1, b2Vec2(0, 25), targets, -1), -1);
}

}  // namespace
