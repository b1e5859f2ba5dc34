// The step ring keeps every body's state bit for bit after each step, in file order, within its
// budget (the oldest steps go first), follows bodies made and removed by their ids, and gives a
// rebuilt world the ids of a recorded step.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "StepRing.h"
#include "Test.h"
#include "WorldBits.h"

namespace {

// A ground and `boxes` boxes in a column, falling onto it.
std::unique_ptr<b2World> Column(int boxes) {
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
    b2BodyDef groundDef;
    b2Body* ground = world->CreateBody(&groundDef);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(-20.0f, 0.0f), b2Vec2(20.0f, 0.0f));
    ground->CreateFixture(&edge, 0.0f);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    for (int i = 0; i < boxes; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(0.1f * float(i % 3), 1.0f + 1.1f * float(i));
        def.angularVelocity = 0.3f * float(i);
        world->CreateBody(&def)->CreateFixture(&box, 1.0f);
    }
    return world;
}

// The recorded step as WorldBits gives a world: position, angle, velocities, in file order.
std::vector<uint32_t> StepBits(const StepRing& ring, const RecordedStep& step) {
    std::vector<uint32_t> bits;
    for (uint32_t i = 0; i < step.bodyCount; ++i) {
        const RecordedBody& body = ring.BodyOf(step, i);
        for (float v : {body.x, body.y, body.angle, body.vx, body.vy, body.omega}) {
            uint32_t u;
            std::memcpy(&u, &v, sizeof u);
            bits.push_back(u);
        }
    }
    return bits;
}

TEST(StepRing, HoldsEveryStepBitForBitWithItsCountAndEnergy) {
    auto world = Column(8);
    StepRing ring;
    std::vector<std::vector<uint32_t>> states;
    for (int step = 1; step <= 120; ++step) {
        world->Step(1.0f / 60.0f, 8, 3);
        ring.Record(*world, step);
        states.push_back(WorldBits(world.get()));
    }
    ASSERT_EQ(ring.Size(), 120u);
    for (size_t i = 0; i < ring.Size(); ++i) {
        EXPECT_EQ(ring.StepAt(i).worldSteps, int64_t(i + 1));
        EXPECT_EQ(StepBits(ring, ring.StepAt(i)), states[i]) << "step " << i + 1;
    }
    EXPECT_EQ(ring.Find(57), 56);
    EXPECT_EQ(ring.Find(0), -1);
    EXPECT_EQ(ring.Find(121), -1);
    // Falling from rest: the energy grows over the first steps.
    EXPECT_GT(ring.StepAt(0).kineticEnergy, 0.0f);
    EXPECT_GT(ring.StepAt(20).kineticEnergy, ring.StepAt(0).kineticEnergy);
}

TEST(StepRing, EnergyIsHalfMassTimesSpeedSquaredPlusTheTurningPart) {
    b2World world(b2Vec2(0.0f, 0.0f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.linearVelocity.Set(3.0f, 4.0f);
    def.angularVelocity = 2.0f;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    // A box off the body's origin: the inertia counted is about its centre.
    box.SetAsBox(1.0f, 1.0f, b2Vec2(5.0f, 0.0f), 0.0f);
    body->CreateFixture(&box, 1.0f);
    StepRing ring;
    ring.Record(world, 1);
    // Mass 4, inertia about the centre 4 * (4 + 4) / 12 (about the origin it would be 100
    // more); the centre's velocity took the turning's share when the box was added.
    const float mass = 4.0f, inertia = 4.0f * 8.0f / 12.0f;
    const b2Vec2 v = body->GetLinearVelocity();
    EXPECT_FLOAT_EQ(ring.Newest().kineticEnergy, 0.5f * mass * b2Dot(v, v) + 0.5f * inertia * 4.0f);
}

TEST(StepRing, KeepsTheNewestStepsWithinItsBudget) {
    auto world = Column(10);  // 11 bodies a step
    StepRing ring;
    const size_t stepBytes = 11 * sizeof(RecordedBody) + sizeof(RecordedStep);
    ring.SetBudgetBytes(50 * stepBytes);
    std::vector<std::vector<uint32_t>> states;
    for (int step = 1; step <= 500; ++step) {
        world->Step(1.0f / 60.0f, 8, 3);
        ring.Record(*world, step);
        states.push_back(WorldBits(world.get()));
        ASSERT_LE(ring.BytesUsed(), ring.BudgetBytes()) << "step " << step;
    }
    // The budget is nearly all used: a step's records may lie across the buffer's end, so at
    // most a step or two of room is left over.
    const size_t held = ring.Size();
    EXPECT_LE(held, ring.StepsWithin(11));
    EXPECT_GE(held, ring.StepsWithin(11) - 2);
    EXPECT_EQ(ring.StepsWithin(11), 50u);
    EXPECT_EQ(ring.Dropped(), int64_t(500 - held));
    EXPECT_EQ(ring.StepAt(0).worldSteps, int64_t(501 - held));
    for (size_t i = 0; i < held; ++i)
        EXPECT_EQ(StepBits(ring, ring.StepAt(i)), states[500 - held + i]) << "step " << i;

    // A smaller budget keeps the newest steps that fit.
    ring.SetBudgetBytes(20 * stepBytes);
    ASSERT_EQ(ring.Size(), 20u);
    EXPECT_LE(ring.BytesUsed(), ring.BudgetBytes());
    EXPECT_EQ(ring.Newest().worldSteps, 500);
    EXPECT_EQ(StepBits(ring, ring.Newest()), states.back());

    // A budget below one step records nothing, and says so by holding nothing.
    ring.SetBudgetBytes(stepBytes - 1);
    world->Step(1.0f / 60.0f, 8, 3);
    ring.Record(*world, 501);
    EXPECT_TRUE(ring.Empty());
}

TEST(StepRing, FollowsBodiesMadeAndRemovedByTheirIds) {
    auto world = Column(3);
    StepRing ring;
    world->Step(1.0f / 60.0f, 8, 3);
    ring.Record(*world, 1);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(5.0f, 5.0f);
    b2Body* bomb = world->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.25f;
    bomb->CreateFixture(&circle, 20.0f);
    world->Step(1.0f / 60.0f, 8, 3);
    ring.Record(*world, 2);
    const uint32_t bombId = StepRing::IdOf(bomb);
    EXPECT_NE(bombId, 0u);
    world->DestroyBody(bomb);
    // A new body takes the removed one's memory, but never its id.
    b2Body* next = world->CreateBody(&def);
    next->CreateFixture(&circle, 20.0f);
    world->Step(1.0f / 60.0f, 8, 3);
    ring.Record(*world, 3);

    EXPECT_EQ(ring.FindBody(ring.StepAt(0), bombId), nullptr);  // not made yet
    ASSERT_NE(ring.FindBody(ring.StepAt(1), bombId), nullptr);
    EXPECT_EQ(ring.FindBody(ring.StepAt(1), bombId)->x, 5.0f);
    EXPECT_EQ(ring.FindBody(ring.StepAt(2), bombId), nullptr);  // gone
    EXPECT_NE(StepRing::IdOf(next), bombId);
    ASSERT_NE(ring.FindBody(ring.StepAt(2), StepRing::IdOf(next)), nullptr);
    // Ids are the same in every step for the bodies that stay.
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(ring.BodyOf(ring.StepAt(0), i).id, ring.BodyOf(ring.StepAt(2), i).id);
}

TEST(StepRing, AWorldRebuiltAtAStepTakesItsIdsAndRunsOnFromThere) {
    auto world = Column(4);
    StepRing ring;
    for (int step = 1; step <= 30; ++step) {
        world->Step(1.0f / 60.0f, 8, 3);
        ring.Record(*world, step);
    }
    auto rebuilt = Column(4);
    for (int step = 1; step <= 10; ++step) rebuilt->Step(1.0f / 60.0f, 8, 3);
    ring.DropAfter(9);
    ASSERT_EQ(ring.Size(), 10u);
    ASSERT_TRUE(ring.AdoptIds(*rebuilt, ring.Newest()));
    EXPECT_EQ(StepBits(ring, ring.Newest()), WorldBits(rebuilt.get()));
    rebuilt->Step(1.0f / 60.0f, 8, 3);
    ring.Record(*rebuilt, 11);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(ring.BodyOf(ring.StepAt(10), i).id, ring.BodyOf(ring.StepAt(0), i).id);
    // A world of other bodies keeps its own.
    auto other = Column(2);
    EXPECT_FALSE(ring.AdoptIds(*other, ring.Newest()));
}

}  // namespace
