// The Body window's checked edits on a real world: each field's effect as the world then reports
// it, the changes the physics library would abort on refused with the world unchanged, and a
// snapshot of an edited world reading back with the edited values bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "BodyEdits.h"
#include "SceneTestSupport.h"
#include "Worldsnap.h"

namespace {

// A static ground, a dynamic 1 x 1 box (density 1, friction 0.5) resting on it, and a dynamic
// wheel on a revolute joint to the box.
struct Scene {
    // The ground box spans y −0.5 to 0.5 and the 1 × 1 box's centre sits at y 1, so the box starts
    // touching the ground. The wheel's joint is anchored at the wheel's own centre.
    Scene() : world(b2Vec2(0.0f, -10.0f)) {
        b2BodyDef gd;
        ground = world.CreateBody(&gd);
        b2PolygonShape floor;
        floor.SetAsBox(20.0f, 0.5f);
        ground->CreateFixture(&floor, 0.0f);

        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(0.0f, 1.0f);
        box = world.CreateBody(&bd);
        b2PolygonShape square;
        square.SetAsBox(0.5f, 0.5f);
        b2FixtureDef fd;
        fd.shape = &square;
        fd.density = 1.0f;
        fd.friction = 0.5f;
        // Area 1 × density 1 gives the box a mass of 1.
        boxFixture = box->CreateFixture(&fd);

        // bd is reused, so the wheel is dynamic too.
        bd.position.Set(2.0f, 1.0f);
        wheel = world.CreateBody(&bd);
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        wheel->CreateFixture(&circle, 1.0f);
        b2RevoluteJointDef jd;
        jd.Initialize(box, wheel, b2Vec2(2.0f, 1.0f));
        joint = static_cast<b2RevoluteJoint*>(world.CreateJoint(&jd));
    }
    // Uses a fixed 1/60 s step with 8 velocity and 3 position iterations.
    void Step(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f, 8, 3);
    }
    b2World world;
    b2Body* ground;
    b2Body* box;
    b2Fixture* boxFixture;
    b2Body* wheel;
    b2RevoluteJoint* joint;
};

struct EffectCase {
    const char* field;
    std::function<std::string(Scene&)> edit;
    // The setters return an empty string on success and a message when they refuse.
    std::function<bool(Scene&)> reported;  // what the world then reports
};

TEST(BodyEdits, EachFieldTakesEffectAtOnce) {
    const EffectCase cases[] = {
        {"position", [](Scene& s) { return bodyedit::SetPosition(s.box, b2Vec2(3.0f, 7.0f)); },
         [](Scene& s) { return s.box->GetPosition() == b2Vec2(3.0f, 7.0f); }},
        {"angle", [](Scene& s) { return bodyedit::SetAngle(s.box, 0.75f); },
         [](Scene& s) { return s.box->GetAngle() == 0.75f; }},
        {"velocity", [](Scene& s) { return bodyedit::SetLinearVelocity(s.box, b2Vec2(4, 5)); },
         [](Scene& s) { return s.box->GetLinearVelocity() == b2Vec2(4.0f, 5.0f); }},
        {"angular velocity", [](Scene& s) { return bodyedit::SetAngularVelocity(s.box, -2.0f); },
         [](Scene& s) { return s.box->GetAngularVelocity() == -2.0f; }},
        {"linear damping", [](Scene& s) { return bodyedit::SetLinearDamping(s.box, 0.3f); },
         [](Scene& s) { return s.box->GetLinearDamping() == 0.3f; }},
        {"angular damping", [](Scene& s) { return bodyedit::SetAngularDamping(s.box, 0.4f); },
         [](Scene& s) { return s.box->GetAngularDamping() == 0.4f; }},
        {"gravity scale", [](Scene& s) { return bodyedit::SetGravityScale(s.box, -0.5f); },
         [](Scene& s) { return s.box->GetGravityScale() == -0.5f; }},
        {"type static", [](Scene& s) { return bodyedit::SetType(s.box, b2_staticBody); },
         [](Scene& s) { return s.box->GetType() == b2_staticBody && s.box->GetMass() == 0.0f; }},
        {"type kinematic", [](Scene& s) { return bodyedit::SetType(s.box, b2_kinematicBody); },
         [](Scene& s) { return s.box->GetType() == b2_kinematicBody; }},
        {"type dynamic", [](Scene& s) { return bodyedit::SetType(s.ground, b2_dynamicBody); },
         [](Scene& s) { return s.ground->GetType() == b2_dynamicBody; }},
        {"fixed rotation", [](Scene& s) { return bodyedit::SetFixedRotation(s.box, true); },
         [](Scene& s) { return s.box->IsFixedRotation() && s.box->GetInertia() == 0.0f; }},
        {"awake off", [](Scene& s) { return bodyedit::SetAwake(s.box, false); },
         [](Scene& s) { return !s.box->IsAwake(); }},
        {"sleeping allowed off",
         [](Scene& s) { return bodyedit::SetSleepingAllowed(s.box, false); },
         [](Scene& s) { return !s.box->IsSleepingAllowed(); }},
        {"bullet", [](Scene& s) { return bodyedit::SetBullet(s.box, true); },
         [](Scene& s) { return s.box->IsBullet(); }},
        {"active off", [](Scene& s) { return bodyedit::SetActive(s.box, false); },
         [](Scene& s) { return !s.box->IsEnabled(); }},
        {"density 4", [](Scene& s) { return bodyedit::SetDensity(s.boxFixture, 4.0f); },
         [](Scene& s) { return s.box->GetMass() == 4.0f; }},
        {"friction", [](Scene& s) { return bodyedit::SetFriction(s.boxFixture, 0.9f); },
         [](Scene& s) {
             // The resting contact mixes the new friction at once.
             const b2Contact* c = s.box->GetContactList()->contact;
             // The ground fixture keeps the default friction 0.2, so the contact's friction must
             // be b2MixFriction(0.9, 0.2). The restitution case can compare 0.6 directly because
             // the mix takes the larger value and the ground's is 0.
             return s.boxFixture->GetFriction() == 0.9f &&
                    c->GetFriction() == b2MixFriction(0.9f, 0.2f);
         }},
        {"restitution", [](Scene& s) { return bodyedit::SetRestitution(s.boxFixture, 0.6f); },
         [](Scene& s) { return s.box->GetContactList()->contact->GetRestitution() == 0.6f; }},
        {"sensor", [](Scene& s) { return bodyedit::SetSensor(s.boxFixture, true); },
         [](Scene& s) { return s.boxFixture->IsSensor(); }},
        {"filter",
         [](Scene& s) {
             b2Filter f;
             f.categoryBits = 0x0004;
             // Category 4 and mask 0xF0 must read back unchanged along with the negative group.
             f.maskBits = 0x00F0;
             f.groupIndex = -3;
             return bodyedit::SetFilter(s.boxFixture, f);
         },
         [](Scene& s) {
             const b2Filter& f = s.boxFixture->GetFilterData();
             return f.categoryBits == 4 && f.maskBits == 0xF0 && f.groupIndex == -3;
         }},
        {"gravity", [](Scene& s) { return bodyedit::SetGravity(&s.world, b2Vec2(1.0f, 2.0f)); },
         [](Scene& s) { return s.world.GetGravity() == b2Vec2(1.0f, 2.0f); }},
        {"motor", [](Scene& s) { return bodyedit::EnableMotor(s.joint, true); },
         [](Scene& s) { return s.joint->IsMotorEnabled(); }},
        {"motor speed", [](Scene& s) { return bodyedit::SetMotorSpeed(s.joint, 3.5f); },
         [](Scene& s) { return s.joint->GetMotorSpeed() == 3.5f; }},
        {"motor torque", [](Scene& s) { return bodyedit::SetMaxMotorForce(s.joint, 12.0f); },
         [](Scene& s) { return s.joint->GetMaxMotorTorque() == 12.0f; }},
        {"limit", [](Scene& s) { return bodyedit::EnableLimit(s.joint, true); },
         [](Scene& s) { return s.joint->IsLimitEnabled(); }},
        {"limits", [](Scene& s) { return bodyedit::SetLimits(s.joint, -0.5f, 0.25f); },
         [](Scene& s) {
             return s.joint->GetLowerLimit() == -0.5f && s.joint->GetUpperLimit() == 0.25f;
         }},
    };
    // Each case gets a fresh Scene, so edits never stack.
    for (const EffectCase& c : cases) {
        Scene scene;
        // 30 steps is half a second.
        scene.Step(30);  // the box rests on the ground: a contact exists
        EXPECT_EQ(c.edit(scene), "") << c.field;
        EXPECT_TRUE(c.reported(scene)) << c.field;
        // Stepping after the edit catches one that leaves the world in a state the library would
        // assert on.
        scene.Step(5);  // and the world steps on with it
    }
}

// Mass is area 1 × 2.5 = 2.5. The box's inertia about its centre is m(w² + h²)/12 = 2.5 × 2 / 12 =
// 2.5/6.
TEST(BodyEdits, DensityMovesTheMassAndGravityTheFall) {
    Scene scene;
    EXPECT_EQ(scene.box->GetMass(), 1.0f);
    ASSERT_EQ(bodyedit::SetDensity(scene.boxFixture, 2.5f), "");
    EXPECT_EQ(scene.box->GetMass(), 2.5f);
    EXPECT_FLOAT_EQ(scene.box->GetInertia(), 2.5f / 6.0f);

    // Gravity up: the box, asleep on the ground or not, rises.
    scene.Step(120);
    const float resting = scene.box->GetPosition().y;
    ASSERT_EQ(bodyedit::SetGravity(&scene.world, b2Vec2(0.0f, 10.0f)), "");
    // 30 steps is 0.5 s, so upward gravity of 10 moves the box 0.5 × 10 × 0.5² = 1.25, which is
    // more than the 1.0 the check needs.
    scene.Step(30);
    EXPECT_GT(scene.box->GetPosition().y, resting + 1.0f);
}

struct RefusalCase {
    const char* what;
    std::function<std::string(Scene&)> edit;
};

TEST(BodyEdits, ChangesTheLibraryWouldAbortOnAreRefusedAndChangeNothing) {
    // The lambdas capture nan and inf by value, since a captureless lambda cannot name locals.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const RefusalCase cases[] = {
        {"negative density", [](Scene& s) { return bodyedit::SetDensity(s.boxFixture, -1.0f); }},
        {"NaN density", [nan](Scene& s) { return bodyedit::SetDensity(s.boxFixture, nan); }},
        {"negative friction", [](Scene& s) { return bodyedit::SetFriction(s.boxFixture, -0.1f); }},
        {"negative restitution",
         [](Scene& s) { return bodyedit::SetRestitution(s.boxFixture, -1.0f); }},
        {"position beyond the bound",
         [](Scene& s) { return bodyedit::SetPosition(s.box, b2Vec2(2e6f, 0.0f)); }},
        {"infinite angle", [inf](Scene& s) { return bodyedit::SetAngle(s.box, inf); }},
        {"speed beyond the bound",
         [](Scene& s) { return bodyedit::SetLinearVelocity(s.box, b2Vec2(0.0f, -2e6f)); }},
        {"static body's velocity",
         [](Scene& s) { return bodyedit::SetAngularVelocity(s.ground, 1.0f); }},
        {"negative damping", [](Scene& s) { return bodyedit::SetLinearDamping(s.box, -1.0f); }},
        {"NaN gravity", [nan](Scene& s) { return bodyedit::SetGravity(&s.world, b2Vec2(nan, 0)); }},
        {"lower limit above upper", [](Scene& s) { return bodyedit::SetLimits(s.joint, 1, -1); }},
        {"negative motor torque",
         [](Scene& s) { return bodyedit::SetMaxMotorForce(s.joint, -5.0f); }},
        {"motor on a joint without one",
         [](Scene& s) {
             // A weld joint has no motor, so EnableMotor must check the kind of the b2Joint it is
             // given.
             b2WeldJointDef wd;
             wd.Initialize(s.ground, s.box, b2Vec2(0, 0));
             return bodyedit::EnableMotor(s.world.CreateJoint(&wd), true);
         }},
    };
    // Each refusal runs on a fresh Scene. The world's snapshot text before and after must match
    // exactly.
    for (const RefusalCase& c : cases) {
        Scene scene;
        scene.Step(10);
        Worldsnap writer;
        const std::string before = writer.writeToString(&scene.world);
        EXPECT_NE(c.edit(scene), "") << c.what;
        // Joints a case added itself are left out of the comparison.
        for (b2Joint* j = scene.world.GetJointList(); j;) {
            b2Joint* next = j->GetNext();
            if (j != scene.joint) scene.world.DestroyJoint(j);
            j = next;
        }
        EXPECT_EQ(writer.writeToString(&scene.world), before) << c.what;
        // The world must still step after a refused edit.
        scene.Step(5);
    }
}

// A tiny circle far from its body's origin: in single precision its inertia about the origin
// swallows its own small inertia about its centre, so the inertia about the centre of mass comes
// out as zero, which the library asserts against for a rotating dynamic body.
TEST(BodyEdits, AMassTheLibraryCouldNotComputeIsRefused) {
    // Mass is π × 0.001² ≈ 3.14e-6. The offset adds m × 1000² to the inertia about the origin, and
    // subtracting it back in single precision loses the tiny 0.5 m r² term.
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef bd;
    b2Body* body = world.CreateBody(&bd);
    b2CircleShape dot;
    dot.m_radius = 0.001f;
    dot.m_p.Set(1000.0f, 0.0f);
    b2Fixture* fixture = body->CreateFixture(&dot, 1.0f);
    EXPECT_NE(bodyedit::SetType(body, b2_dynamicBody), "");
    EXPECT_EQ(body->GetType(), b2_staticBody);

    // The density is set directly, not through bodyedit. With zero density there is no shape mass
    // to compute, so the switch to dynamic is accepted.
    fixture->SetDensity(0.0f);
    ASSERT_EQ(bodyedit::SetType(body, b2_dynamicBody), "");
    EXPECT_NE(bodyedit::SetDensity(fixture, 1.0f), "");
    EXPECT_EQ(fixture->GetDensity(), 0.0f);
    ASSERT_EQ(bodyedit::SetFixedRotation(body, true), "");
    EXPECT_EQ(bodyedit::SetDensity(fixture, 1.0f), "");  // fixed rotation: no inertia needed
    // Turning rotation back on would need the inertia that cannot be computed, so it is refused
    // and the body stays fixed.
    EXPECT_NE(bodyedit::SetFixedRotation(body, false), "");
    EXPECT_TRUE(body->IsFixedRotation());
    // The world must still step after the refusals.
    world.Step(1.0f / 60.0f, 8, 3);
}

// A gear links the box–wheel joint and a second ground–other joint, with the wheel and other as
// its bodies. Turning the geared wheel static is refused, and so is deactivating the ground or
// other.
TEST(BodyEdits, GearedBodiesStayDynamicAndActive) {
    Scene scene;
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position.Set(-2.0f, 1.0f);
    b2Body* other = scene.world.CreateBody(&bd);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    other->CreateFixture(&circle, 1.0f);
    b2RevoluteJointDef jd;
    jd.Initialize(scene.ground, other, other->GetPosition());
    b2Joint* second = scene.world.CreateJoint(&jd);
    b2GearJointDef gd;
    gd.joint1 = scene.joint;
    gd.joint2 = second;
    gd.bodyA = scene.wheel;
    gd.bodyB = other;
    gd.ratio = 1.0f;
    scene.world.CreateJoint(&gd);

    EXPECT_NE(bodyedit::SetType(scene.wheel, b2_staticBody), "");
    EXPECT_NE(bodyedit::SetActive(scene.ground, false), "");
    EXPECT_NE(bodyedit::SetActive(other, false), "");
    EXPECT_EQ(scene.wheel->GetType(), b2_dynamicBody);
    EXPECT_TRUE(scene.ground->IsEnabled());
    // The box is joint 1's first body: it may change type, as nothing gears it.
    EXPECT_EQ(bodyedit::SetType(scene.box, b2_kinematicBody), "");
    scene.Step(10);
}

// bitsOf compares exact bit patterns, so rounding anywhere between writing and reading fails the
// checks.
TEST(BodyEdits, ASnapshotOfAnEditedWorldReadsBackBitForBit) {
    Scene scene;
    scene.Step(20);
    ASSERT_EQ(bodyedit::SetDensity(scene.boxFixture, 3.0f), "");
    ASSERT_EQ(bodyedit::SetFriction(scene.boxFixture, 0.123f), "");
    ASSERT_EQ(bodyedit::SetRestitution(scene.boxFixture, 0.3f), "");
    ASSERT_EQ(bodyedit::SetGravityScale(scene.box, 0.7f), "");
    ASSERT_EQ(bodyedit::SetLinearDamping(scene.box, 0.05f), "");
    ASSERT_EQ(bodyedit::SetBullet(scene.box, true), "");
    ASSERT_EQ(bodyedit::SetLinearVelocity(scene.wheel, b2Vec2(1.1f, -0.3f)), "");
    ASSERT_EQ(bodyedit::SetGravity(&scene.world, b2Vec2(0.5f, -3.3f)), "");
    ASSERT_EQ(bodyedit::EnableMotor(scene.joint, true), "");
    ASSERT_EQ(bodyedit::SetMotorSpeed(scene.joint, 2.25f), "");
    ASSERT_EQ(bodyedit::SetMaxMotorForce(scene.joint, 7.5f), "");
    ASSERT_EQ(bodyedit::SetLimits(scene.joint, -0.4f, 0.6f), "");

    Worldsnap writer;
    const std::string text = writer.writeToString(&scene.world);
    Worldsnap reader;
    std::unique_ptr<b2World> back = readOk(reader, text);
    ASSERT_TRUE(back);
    EXPECT_EQ(bitsOf(back->GetGravity().y), bitsOf(-3.3f));
    // Told apart by their shapes: the writer lists bodies in its own order.
    const b2Body *box = nullptr, *wheel = nullptr;
    for (const b2Body* b : bodiesInCreationOrder(back.get())) {
        const b2Shape::Type type = b->GetFixtureList()->GetType();
        // The ground is a static polygon, so the only dynamic polygon is the box, and the only
        // circle is the wheel.
        if (b->GetType() == b2_dynamicBody && type == b2Shape::e_polygon) box = b;
        if (type == b2Shape::e_circle) wheel = b;
    }
    ASSERT_TRUE(box && wheel);
    const b2Fixture* f = box->GetFixtureList();
    EXPECT_EQ(bitsOf(f->GetDensity()), bitsOf(3.0f));
    EXPECT_EQ(bitsOf(f->GetFriction()), bitsOf(0.123f));
    EXPECT_EQ(bitsOf(f->GetRestitution()), bitsOf(0.3f));
    EXPECT_EQ(bitsOf(box->GetMass()), bitsOf(scene.box->GetMass()));
    EXPECT_EQ(bitsOf(box->GetGravityScale()), bitsOf(0.7f));
    EXPECT_EQ(bitsOf(box->GetLinearDamping()), bitsOf(0.05f));
    EXPECT_TRUE(box->IsBullet());
    EXPECT_EQ(bitsOf(wheel->GetLinearVelocity().x), bitsOf(1.1f));
    EXPECT_EQ(bitsOf(wheel->GetLinearVelocity().y), bitsOf(-0.3f));
    // The scene has one joint, so the first entry in the read-back joint list is the revolute
    // joint.
    const auto* joint = static_cast<const b2RevoluteJoint*>(back->GetJointList());
    EXPECT_TRUE(joint->IsMotorEnabled());
    EXPECT_EQ(bitsOf(joint->GetMotorSpeed()), bitsOf(2.25f));
    EXPECT_EQ(bitsOf(joint->GetMaxMotorTorque()), bitsOf(7.5f));
    EXPECT_EQ(bitsOf(joint->GetLowerLimit()), bitsOf(-0.4f));
    EXPECT_EQ(bitsOf(joint->GetUpperLimit()), bitsOf(0.6f));
}

}  // namespace
