// The guard that keeps a running world inside the region the scene format holds. The reproducer:
// a wheel joint whose axis is 1000 units long (the library takes it as given) sends its bodies to
// ±2e14 and then NaN within a few steps; the world was written and then refused as not finite,
// and every later step took hundreds of times longer.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "WorldGuard.h"

namespace {

b2Body* addBody(b2World& world, b2BodyType type, b2Vec2 position, float radius) {
    b2BodyDef bd;
    bd.type = type;
    bd.position = position;
    b2Body* body = world.CreateBody(&bd);
    b2CircleShape circle;
    circle.m_radius = radius;
    body->CreateFixture(&circle, 1.0f);
    return body;
}

struct Exploding {
    b2World world{b2Vec2(0.0f, -10.0f)};
    b2Body* ground;
    b2Body* car;
    b2Body* wheel;
    Exploding() {
        b2BodyDef gd;
        ground = world.CreateBody(&gd);
        b2EdgeShape floor;
        floor.SetTwoSided(b2Vec2(-20, 0), b2Vec2(20, 0));
        ground->CreateFixture(&floor, 0.0f);
        car = addBody(world, b2_dynamicBody, b2Vec2(0, 3), 1.0f);
        wheel = addBody(world, b2_dynamicBody, b2Vec2(0, 1), 0.8f);
        b2WheelJointDef jd;
        jd.bodyA = car;
        jd.bodyB = wheel;
        jd.localAnchorA.Set(0, -2);
        jd.localAxisA.Set(0, 1000);
        b2LinearStiffness(jd.stiffness, jd.damping, 4.0f, 0.7f, car, wheel);
        jd.enableMotor = true;
        jd.motorSpeed = -10;
        jd.maxMotorTorque = 50;
        world.CreateJoint(&jd);
    }
};

TEST(WorldGuard, AWorldThatGoesNonFiniteIsStoppedAtTheStepAndStillReadsBack) {
    Exploding scene;
    Worldsnap names(false);
    WorldGuard guard;
    std::vector<std::string> notices;
    int step = 0;
    for (step = 1; step <= 120 && notices.empty(); ++step) {
        guard.BeforeStep(scene.world);
        scene.world.Step(1.0f / 60.0f, 8, 3);
        notices = guard.AfterStep(scene.world, step, &names);
    }
    ASSERT_FALSE(notices.empty()) << "the reproducer no longer explodes";
    for (const std::string& notice : notices) {
        EXPECT_NE(notice.find(" at step " + std::to_string(step - 1) + ";"), std::string::npos)
            << notice;
        EXPECT_NE(notice.find("taken out of the simulation"), std::string::npos) << notice;
    }
    for (const b2Body* body = scene.world.GetBodyList(); body; body = body->GetNext())
        EXPECT_EQ(WorldGuard::CheckBody(*body), "");
    EXPECT_FALSE(scene.car->IsEnabled() && scene.wheel->IsEnabled());

    // The world steps on quickly and is written as a file that reads back.
    for (int i = 0; i < 60; ++i) {
        guard.BeforeStep(scene.world);
        scene.world.Step(1.0f / 60.0f, 8, 3);
        guard.AfterStep(scene.world, step + i, &names);
    }
    const std::string text = names.writeToString(&scene.world);
    Worldsnap reader(false);
    std::string error;
    std::unique_ptr<b2World> back(readScene(reader, text, error));
    EXPECT_TRUE(back) << error;
}

TEST(WorldGuard, NoticesNameTheBodyByItsIndexAndNameInTheFile) {
    Worldsnap snap(false);
    const std::unique_ptr<b2World> world = readOk(snap, R"({"body": [{"type": 0},
        {"name": "runaway", "type": 2, "awake": true, "position": {"x": 999999, "y": 0},
         "linearVelocity": {"x": 600, "y": 0}}]})");
    ASSERT_TRUE(world);
    WorldGuard guard;
    guard.BeforeStep(*world);
    world->Step(1.0f / 60.0f, 8, 3);
    const std::vector<std::string> notices = guard.AfterStep(*world, 7, &snap);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0],
              "body 1 \"runaway\" left the region the scene format holds (position (1e+06, 0)) "
              "at step 7; it was taken out of the simulation");
    // Back where it was before the step, with the velocity it had.
    const b2Body* body = snap.getBodyByName("runaway");
    EXPECT_EQ(body->GetPosition(), b2Vec2(999999.0f, 0.0f));
    EXPECT_EQ(body->GetLinearVelocity(), b2Vec2(600.0f, 0.0f));
    EXPECT_FALSE(body->IsEnabled());
}

// The library cannot step a gear one of whose joints hangs on an inactive body: the gear goes
// with the body it would read.
TEST(WorldGuard, AGearOnABodyTakenOutGoesWithIt) {
    Worldsnap snap(false);
    const std::unique_ptr<b2World> world = readOk(snap, R"({"body": [{"type": 0},
        {"type": 2, "awake": true, "fixture": [{"density": 1, "circle": {"radius": 1}}]},
        {"type": 2, "awake": true, "position": {"x": 999999, "y": 0},
         "linearVelocity": {"x": 600, "y": 0},
         "fixture": [{"density": 1, "circle": {"radius": 1}}]},
        {"type": 2, "awake": true, "position": {"x": 999990, "y": 0},
         "fixture": [{"density": 1, "circle": {"radius": 1}}]}],
      "joint": [{"type": "revolute", "bodyA": 0, "bodyB": 1},
                {"type": "revolute", "bodyA": 2, "bodyB": 3},
                {"type": "gear", "joint1": 0, "joint2": 1, "ratio": 1}]})");
    ASSERT_TRUE(world);
    ASSERT_EQ(world->GetJointCount(), 3);
    WorldGuard guard;
    for (int i = 1; i <= 60; ++i) {
        guard.BeforeStep(*world);
        world->Step(1.0f / 60.0f, 8, 3);
        guard.AfterStep(*world, i, &snap);
    }
    EXPECT_EQ(world->GetJointCount(), 2);
    for (const b2Joint* j = world->GetJointList(); j; j = j->GetNext())
        EXPECT_NE(j->GetType(), e_gearJoint);
}

}  // namespace
