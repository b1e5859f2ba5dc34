// Test base without drawing: construction, contact recording, the destruction listener, the
// mouse joint and bombs.
#include "Test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Exercises the Test base class without drawing, driving its world both directly and through the
// mouse and bomb entry points. AddBox makes a square body of the given type, half size and density
// 1 at a position, and the tests then check Test's bookkeeping. That covers contact points
// recorded during pre-solve, the ground body, the mouse joint made by MouseDown and removed by
// MouseUp, bombs launched by aim or at random, and AdoptWorld's hand-over to a new world.
// RecordingTest logs each joint passed to JointDestroyed, so tests can tell reported destructions
// from silent ones.
b2Body* AddBox(b2World* world, b2BodyType type, b2Vec2 position, float halfSize) {
    b2BodyDef bd;
    bd.type = type;
    bd.position = position;
    b2Body* body = world->CreateBody(&bd);
    b2PolygonShape box;
    box.SetAsBox(halfSize, halfSize);
    body->CreateFixture(&box, 1.0f);
    return body;
}

// Records, in order, each joint that Test passes on to JointDestroyed.
class RecordingTest : public Test {
public:
    void JointDestroyed(b2Joint* joint) override { destroyed.push_back(joint); }
    std::vector<b2Joint*> destroyed;
};

}  // namespace

// A new Test has gravity (0, -10), one fixtureless static ground at the origin, no contacts, drag
// or bomb, a text line at 30, zeroed profiles and no draw flags.
TEST(TestBase, StartsWithGravityAndOneStaticGroundBodyAndClearState) {
    ::Test test;
    EXPECT_EQ(test.World()->GetGravity(), b2Vec2(0.0f, -10.0f));
    ASSERT_EQ(test.World()->GetBodyCount(), 1);
    b2Body* ground = test.World()->GetBodyList();
    EXPECT_EQ(ground, test.GroundBody());
    EXPECT_EQ(ground->GetType(), b2_staticBody);
    EXPECT_EQ(ground->GetPosition(), b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(ground->GetAngle(), 0.0f);
    EXPECT_EQ(ground->GetFixtureList(), nullptr);
    EXPECT_EQ(test.ContactPointCount(), 0);
    EXPECT_EQ(test.TextLine(), 30);
    EXPECT_EQ(test.Bomb(), nullptr);
    EXPECT_EQ(test.MouseJoint(), nullptr);
    EXPECT_FALSE(test.BombAiming());
    EXPECT_EQ(test.StepCount(), 0);
    EXPECT_EQ(test.MaxProfile().step, 0.0f);
    EXPECT_EQ(test.TotalProfile().solveTOI, 0.0f);
    EXPECT_EQ(test.Draw().GetFlags(), 0u);
}

TEST(TestBase, PreSolveRecordsNewThenPersistingPointsOfTouchingContacts) {
    ::Test test;
    // A ground box of half size 1 at y = -1, so its top edge lies at y = 0.
    b2Body* ground = AddBox(test.World(), b2_staticBody, b2Vec2(0.0f, -1.0f), 1.0f);
    // Slightly overlapping the ground so the contact touches on the first step.
    b2Body* box = AddBox(test.World(), b2_dynamicBody, b2Vec2(0.0f, 0.49f), 0.5f);
    // Without continuous collision each touching point is reported once per step.
    test.World()->SetContinuousPhysics(false);

    // World::Step is called directly, so only Test's contact listener is exercised, not
    // Test::Step.
    test.World()->Step(1.0f / 60.0f, 8, 3);
    ASSERT_EQ(test.ContactPointCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const ContactPoint& cp = test.ContactPoints()[i];
        EXPECT_EQ(cp.state, b2_addState);
        EXPECT_TRUE((cp.fixtureA->GetBody() == ground && cp.fixtureB->GetBody() == box) ||
                    (cp.fixtureA->GetBody() == box && cp.fixtureB->GetBody() == ground));
        // The box's bottom is at 0.49 - 0.5 = -0.01, so the points lie on y = 0 within the
        // tolerance.
        EXPECT_NEAR(cp.position.y, 0.0f, 0.05f);
        EXPECT_NEAR(std::abs(cp.normal.y), 1.0f, 1e-5f);
    }

    // Cleared by hand so the second step's points start again from index 0.
    test.ClearContactPoints();
    test.World()->Step(1.0f / 60.0f, 8, 3);
    ASSERT_EQ(test.ContactPointCount(), 2);
    EXPECT_EQ(test.ContactPoints()[0].state, b2_persistState);
    EXPECT_EQ(test.ContactPoints()[1].state, b2_persistState);
    // Warm starting carries the previous step's impulses into the manifold.
    EXPECT_GT(test.ContactPoints()[0].normalImpulse + test.ContactPoints()[1].normalImpulse, 0.0f);
}

TEST(TestBase, BodiesApartRecordNoPoints) {
    ::Test test;
    AddBox(test.World(), b2_staticBody, b2Vec2(0.0f, -1.0f), 1.0f);
    // Bounding boxes overlap (the fattened proxies) but the shapes are apart.
    AddBox(test.World(), b2_dynamicBody, b2Vec2(0.0f, 0.55f), 0.5f);
    // With dt = 1/600 the box falls only about 10 * (1/600)^2, roughly 2.8e-5, in the step, far
    // short of the 0.05 gap.
    test.World()->Step(1.0f / 600.0f, 8, 3);
    // A contact exists for the overlapping proxies, but only touching contacts yield points.
    EXPECT_GT(test.World()->GetContactCount(), 0);
    EXPECT_EQ(test.ContactPointCount(), 0);
}

TEST(TestBase, RecordsAtMost2048PointsInOneStep) {
    ::Test test;
    // 1100 boxes resting on one long ground box: 2200 touching points in the step.
    b2BodyDef gd;
    b2Body* ground = test.World()->CreateBody(&gd);
    b2PolygonShape groundBox;
    groundBox.SetAsBox(2000.0f, 1.0f, b2Vec2(0.0f, -1.0f), 0.0f);
    ground->CreateFixture(&groundBox, 0.0f);
    // Boxes sit 3 apart, from x = -1650 to -1650 + 3 * 1099 = 1647, inside the ground's half
    // length of 2000 and never touching each other.
    for (int i = 0; i < 1100; ++i)
        AddBox(test.World(), b2_dynamicBody, b2Vec2(-1650.0f + 3.0f * i, 0.49f), 0.5f);

    test.World()->Step(1.0f / 60.0f, 8, 3);

    int touchingPoints = 0;
    for (b2Contact* c = test.World()->GetContactList(); c; c = c->GetNext())
        if (c->IsTouching()) touchingPoints += c->GetManifold()->pointCount;
    EXPECT_EQ(touchingPoints, 2200);
    // The record stops at 2048 of the 2200 points; each slot kept is filled and in the add state.
    EXPECT_EQ(test.ContactPointCount(), 2048);
    for (int i = 0; i < test.ContactPointCount(); ++i) {
        ASSERT_NE(test.ContactPoints()[i].fixtureA, nullptr);
        ASSERT_EQ(test.ContactPoints()[i].state, b2_addState);
    }
}

TEST(TestBase, ShiftOriginMovesEveryBodyByMinusTheNewOrigin) {
    ::Test test;
    b2Body* box = AddBox(test.World(), b2_dynamicBody, b2Vec2(1.0f, 5.0f), 0.5f);
    // Moving the origin to (2, -2) shifts the box from (1, 5) to (-1, 7) and the ground from (0,
    // 0) to (-2, 2).
    test.ShiftOrigin(b2Vec2(2.0f, -2.0f));
    EXPECT_EQ(box->GetPosition(), b2Vec2(-1.0f, 7.0f));
    EXPECT_EQ(test.GroundBody()->GetPosition(), b2Vec2(-2.0f, 2.0f));
}

TEST(MouseJoint, PressOnDynamicBodyMakesJointWithForceAndSpring) {
    ::Test test;
    b2Body* box = AddBox(test.World(), b2_dynamicBody, b2Vec2(0.0f, 5.0f), 1.0f);
    // Put to sleep so the test can show that grabbing it wakes it.
    box->SetAwake(false);

    const b2Vec2 press(0.3f, 5.2f);
    test.MouseDown(press);
    ASSERT_NE(test.MouseJoint(), nullptr);
    EXPECT_EQ(test.World()->GetJointCount(), 1);
    EXPECT_EQ(test.MouseJoint()->GetBodyA(), test.GroundBody());
    EXPECT_EQ(test.MouseJoint()->GetBodyB(), box);
    EXPECT_EQ(test.MouseJoint()->GetTarget(), press);
    // Half size 1 and density 1 give a mass of 4, so the maximum force is 4000.
    EXPECT_EQ(test.MouseJoint()->GetMaxForce(), 1000.0f * box->GetMass());
    EXPECT_FALSE(test.MouseJoint()->GetCollideConnected());
    float stiffness, damping;
    // Stiffness and damping must equal what b2LinearStiffness gives for 5 Hz and a damping ratio
    // of 0.7 between ground and box.
    b2LinearStiffness(stiffness, damping, 5.0f, 0.7f, test.GroundBody(), box);
    EXPECT_GT(stiffness, 0.0f);
    EXPECT_EQ(test.MouseJoint()->GetStiffness(), stiffness);
    EXPECT_EQ(test.MouseJoint()->GetDamping(), damping);
    EXPECT_TRUE(box->IsAwake());
    EXPECT_EQ(test.MouseWorld(), press);

    test.MouseMove(b2Vec2(2.0f, 8.0f));
    EXPECT_EQ(test.MouseJoint()->GetTarget(), b2Vec2(2.0f, 8.0f));
    EXPECT_EQ(test.MouseWorld(), b2Vec2(2.0f, 8.0f));

    // A second press makes no second joint; it only records the position.
    b2MouseJoint* first = test.MouseJoint();
    test.MouseDown(b2Vec2(0.1f, 5.1f));
    EXPECT_EQ(test.MouseJoint(), first);
    EXPECT_EQ(test.World()->GetJointCount(), 1);
    EXPECT_EQ(test.MouseWorld(), b2Vec2(0.1f, 5.1f));

    test.MouseUp(b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(test.MouseJoint(), nullptr);
    EXPECT_EQ(test.World()->GetJointCount(), 0);
    // Ground plus the box: releasing after a plain drag launches nothing.
    EXPECT_EQ(test.World()->GetBodyCount(), 2);  // no bomb either
}

TEST(MouseJoint, PressesThatGrabNothing) {
    ::Test test;
    b2Body* ground = AddBox(test.World(), b2_staticBody, b2Vec2(-5.0f, 0.0f), 1.0f);
    b2Body* kinematic = AddBox(test.World(), b2_kinematicBody, b2Vec2(5.0f, 0.0f), 1.0f);
    // Out of the simulation: a press selects it (it is drawn) but a joint on it would never act.
    b2Body* inactive = AddBox(test.World(), b2_dynamicBody, b2Vec2(0.0f, -10.0f), 1.0f);
    inactive->SetEnabled(false);
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position.Set(0.0f, 10.0f);
    b2Body* ball = test.World()->CreateBody(&bd);
    b2CircleShape circle;
    circle.m_radius = 1.0f;
    ball->CreateFixture(&circle, 1.0f);

    struct Case {
        const char* what;
        b2Vec2 p;
        const b2Body* selected;
    };
    // Static, kinematic and disabled bodies are selected but never jointed. The point (0.9, 10.9)
    // lies about 1.27 from the circle's centre, inside its bounding box but outside radius 1, so
    // it selects nothing.
    const Case cases[] = {
        {"static body", b2Vec2(-5.0f, 0.0f), ground},
        {"kinematic body", b2Vec2(5.0f, 0.0f), kinematic},
        {"inactive dynamic body", b2Vec2(0.0f, -10.0f), inactive},
        {"empty space", b2Vec2(0.0f, -20.0f), nullptr},
        {"inside the circle's box, outside the circle", b2Vec2(0.9f, 10.9f), nullptr},
    };
    for (const Case& c : cases) {
        test.MouseDown(c.p);
        EXPECT_EQ(test.MouseJoint(), nullptr) << c.what;
        EXPECT_EQ(test.MouseWorld(), c.p) << c.what;
        EXPECT_EQ(test.Selected(), c.selected) << c.what;
        // Released each time so every press starts from the same state.
        test.MouseUp(c.p);
    }
    EXPECT_EQ(test.World()->GetJointCount(), 0);
    EXPECT_EQ(test.Bomb(), nullptr);
}

TEST(DestructionListener, MouseJointClearedSilentlyOtherJointsReported) {
    RecordingTest test;
    b2Body* box = AddBox(test.World(), b2_dynamicBody, b2Vec2(0.0f, 5.0f), 1.0f);
    test.MouseDown(b2Vec2(0.0f, 5.0f));
    ASSERT_NE(test.MouseJoint(), nullptr);
    // Destroying the grabbed body takes its mouse joint with it; Test clears its pointer and does
    // not pass that joint on to JointDestroyed.
    test.World()->DestroyBody(box);
    EXPECT_EQ(test.MouseJoint(), nullptr);
    EXPECT_TRUE(test.destroyed.empty());

    b2Body* a = AddBox(test.World(), b2_dynamicBody, b2Vec2(0.0f, 5.0f), 1.0f);
    b2Body* b = AddBox(test.World(), b2_dynamicBody, b2Vec2(3.0f, 5.0f), 1.0f);
    b2RevoluteJointDef rd;
    rd.Initialize(a, b, b2Vec2(1.5f, 5.0f));
    b2Joint* hinge = test.World()->CreateJoint(&rd);
    // The hinge is destroyed along with body a and reported exactly once.
    test.World()->DestroyBody(a);
    ASSERT_EQ(test.destroyed.size(), 1u);
    EXPECT_EQ(test.destroyed[0], hinge);
}

TEST(Bomb, AimedBombStartsAtPressPointAndFliesAwayFromRelease) {
    struct Case {
        b2Vec2 a, b;
    };
    // Case 1 gives (1 - 3, 10 - 7) * 30 = (-60, 90); case 2 releases where it pressed, so the bomb
    // starts at rest.
    const Case cases[] = {{b2Vec2(1.0f, 10.0f), b2Vec2(3.0f, 7.0f)},
                          {b2Vec2(-2.0f, 4.0f), b2Vec2(-2.0f, 4.0f)}};
    for (const Case& c : cases) {
        ::Test test;
        test.ShiftMouseDown(c.a);
        EXPECT_TRUE(test.BombAiming());
        EXPECT_EQ(test.BombAimStart(), c.a);
        EXPECT_EQ(test.Bomb(), nullptr);
        test.MouseMove(c.b);
        test.MouseUp(c.b);
        EXPECT_FALSE(test.BombAiming());
        ASSERT_NE(test.Bomb(), nullptr);
        EXPECT_EQ(test.Bomb()->GetPosition(), c.a);
        // The velocity is 30 times the vector from the release point to the press point.
        b2Vec2 expected = c.a - c.b;
        expected *= 30.0f;
        EXPECT_EQ(test.Bomb()->GetLinearVelocity(), expected);
    }
}

TEST(Bomb, HasTheBombBodyAndFixture) {
    ::Test test;
    test.LaunchBomb(b2Vec2(1.0f, 2.0f), b2Vec2(3.0f, 4.0f));
    b2Body* bomb = test.Bomb();
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->GetType(), b2_dynamicBody);
    EXPECT_TRUE(bomb->IsBullet());
    EXPECT_EQ(bomb->GetAngle(), 0.0f);
    EXPECT_EQ(bomb->GetLinearDamping(), 0.0f);
    EXPECT_EQ(bomb->GetGravityScale(), 1.0f);
    b2Fixture* f = bomb->GetFixtureList();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetNext(), nullptr);
    ASSERT_EQ(f->GetType(), b2Shape::e_circle);
    EXPECT_EQ(f->GetShape()->m_radius, 0.3f);
    EXPECT_EQ(static_cast<b2CircleShape*>(f->GetShape())->m_p, b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(f->GetDensity(), 20.0f);
    EXPECT_EQ(f->GetRestitution(), 0.0f);
    EXPECT_EQ(f->GetFriction(), 0.2f);
    EXPECT_FALSE(f->IsSensor());
    EXPECT_EQ(f->GetFilterData().categoryBits, 0x0001);
    EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFF);
}

TEST(Bomb, ShiftPressWhileDraggingDoesNotAim) {
    ::Test test;
    AddBox(test.World(), b2_dynamicBody, b2Vec2(0.0f, 5.0f), 1.0f);
    test.MouseDown(b2Vec2(0.0f, 5.0f));
    ASSERT_NE(test.MouseJoint(), nullptr);
    // A shift press during a drag only updates the mouse position; no aim begins, so the release
    // launches nothing.
    test.ShiftMouseDown(b2Vec2(4.0f, 4.0f));
    EXPECT_FALSE(test.BombAiming());
    EXPECT_EQ(test.MouseWorld(), b2Vec2(4.0f, 4.0f));
    test.MouseUp(b2Vec2(4.0f, 4.0f));
    EXPECT_EQ(test.Bomb(), nullptr);
}

TEST(Bomb, RandomBombFollowsTheProcessGeneratorAndReplacesThePrevious) {
    ::Test test;
    for (unsigned seed : {1u, 7u, 12345u}) {
        // Reseeding makes LaunchBomb draw the same first rand() value as r, which is masked to
        // 0..32767.
        srand(seed);
        const int r = rand() & 0x7FFF;
        srand(seed);
        test.LaunchBomb();
        ASSERT_NE(test.Bomb(), nullptr);
        // r maps linearly onto [-15, 15] (0 gives -15, 32767 gives 15), and the bomb starts at
        // height 30 with velocity (-5x, -150).
        const float x = (float(r) / 32767.0f) * 30.0f - 15.0f;
        EXPECT_EQ(test.Bomb()->GetPosition(), b2Vec2(x, 30.0f));
        EXPECT_EQ(test.Bomb()->GetLinearVelocity(), b2Vec2(-5.0f * x, -150.0f));
        EXPECT_GE(x, -15.0f);
        EXPECT_LE(x, 15.0f);
        // Ground body plus exactly one bomb.
        EXPECT_EQ(test.World()->GetBodyCount(), 2);
    }
}

TEST(Bomb, DraggingTheBombThenLaunchingAnotherClearsTheJoint) {
    RecordingTest test;
    test.LaunchBomb(b2Vec2(0.0f, 5.0f), b2Vec2(0.0f, 0.0f));
    test.MouseDown(b2Vec2(0.0f, 5.0f));
    ASSERT_NE(test.MouseJoint(), nullptr);
    // The new bomb replaces the grabbed one, so the joint goes with the old bomb and is not
    // reported.
    test.LaunchBomb(b2Vec2(3.0f, 5.0f), b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(test.MouseJoint(), nullptr);
    EXPECT_EQ(test.World()->GetJointCount(), 0);
    EXPECT_TRUE(test.destroyed.empty());
    test.MouseUp(b2Vec2(0.0f, 0.0f));  // nothing left to release
    // Ground plus the new bomb only.
    EXPECT_EQ(test.World()->GetBodyCount(), 2);
}

// Sixteen rim points counter-clockwise from angle 0. The angle grows in float steps of 2π/16, so
// rim[4], at π/2, has an x of about -4.37e-8 rather than exactly 0.
TEST(CircleRim, SixteenPointsWithTheAngleAccumulatedInSinglePrecision) {
    b2Vec2 rim[kCircleSegments];
    CircleRimPoints(b2Vec2(0.0f, 0.0f), 1.0f, rim);
    EXPECT_EQ(rim[0], b2Vec2(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(rim[4].x, -4.371139e-8f);
    EXPECT_FLOAT_EQ(rim[4].y, 1.0f);
    EXPECT_NE(rim[4].x, 0.0f);
    EXPECT_NEAR(rim[8].x, -1.0f, 1e-6f);
    // Counter-clockwise.
    EXPECT_GT(rim[1].y, 0.0f);

    CircleRimPoints(b2Vec2(2.0f, 3.0f), 0.5f, rim);
    // Radius 0.5 around (2, 3) puts the first point at (2.5, 3).
    EXPECT_EQ(rim[0], b2Vec2(2.5f, 3.0f));
}

TEST(TestBase, AdoptWorldTakesAWorldWithItsListenersGroundAndCompanion) {
    ::Test test;
    // A drag and a bomb on the old world; neither may be used once it is gone.
    AddBox(test.World(), b2_dynamicBody, b2Vec2(0.0f, 5.0f), 1.0f);
    // A drag and a bomb are left live on the first world; adoption must drop both.
    test.MouseDown(b2Vec2(0.0f, 5.0f));
    ASSERT_NE(test.MouseJoint(), nullptr);
    test.LaunchBomb(b2Vec2(3.0f, 5.0f), b2Vec2(0.0f, 0.0f));
    ASSERT_NE(test.Bomb(), nullptr);

    struct Cases {
        bool withStaticBody;
    };
    // One pass with enabled static bodies and one with none; the second pass adopts over the world
    // taken in the first.
    for (const Cases c : {Cases{true}, Cases{false}}) {
        auto world = std::make_unique<b2World>(b2Vec2(0.0f, -3.0f));
        b2Body* statics = nullptr;
        if (c.withStaticBody) {
            // A disabled static body is not a ground: the mouse joint would not hold on it.
            statics = AddBox(world.get(), b2_staticBody, b2Vec2(0.0f, -1.0f), 1.0f);
            AddBox(world.get(), b2_staticBody, b2Vec2(9.0f, -1.0f), 1.0f)->SetEnabled(false);
        }
        AddBox(world.get(), b2_dynamicBody, b2Vec2(0.0f, 2.0f), 0.5f);
        // Counted before adoption, to tell whether a ground body gets added.
        const int bodies = world->GetBodyCount();
        b2World* raw = world.get();
        auto companion = std::make_shared<int>(7);
        std::weak_ptr<int> watch = companion;
        // The companion is handed over with the world and must be kept alive as long as it is.
        test.AdoptWorld(std::move(world), std::move(companion));

        EXPECT_EQ(test.World(), raw);
        EXPECT_EQ(test.MouseJoint(), nullptr);
        EXPECT_EQ(test.Bomb(), nullptr);
        EXPECT_FALSE(test.BombAiming());
        EXPECT_EQ(test.ContactPointCount(), 0);
        EXPECT_EQ(raw->GetContactManager().m_contactListener, &test);
        EXPECT_EQ(test.GroundBody()->GetWorld(), raw);
        EXPECT_EQ(test.GroundBody()->GetType(), b2_staticBody);
        if (c.withStaticBody) {
            // With an enabled static body present, that body becomes the ground and none is added;
            // otherwise a fixtureless static ground is created.
            EXPECT_EQ(test.GroundBody(), statics);
            EXPECT_EQ(raw->GetBodyCount(), bodies);
        } else {
            EXPECT_EQ(test.GroundBody()->GetFixtureList(), nullptr);
            EXPECT_EQ(raw->GetBodyCount(), bodies + 1);
        }
        // The companion lives while the world does.
        EXPECT_FALSE(watch.expired());
        // Grabbing the dynamic box shows the mouse joint works against the adopted ground.
        test.MouseDown(b2Vec2(0.0f, 2.0f));
        EXPECT_NE(test.MouseJoint(), nullptr);
        test.MouseUp(b2Vec2(0.0f, 2.0f));
        // Replacing the world releases the previous companion.
        test.AdoptWorld(std::make_unique<b2World>(b2Vec2(0.0f, -10.0f)));
        EXPECT_TRUE(watch.expired());
    }
}
