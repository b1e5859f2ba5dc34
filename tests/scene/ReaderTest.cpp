/*
 * Reads hand-written scene text through readOk and checks the built world against the values and
 * defaults the reader applies. Missing keys take the format's defaults, which differ from the
 * physics library's: no gravity, every world flag off, static bodies, zero friction; keys present
 * as null take the JSON library's conversion instead. Further tests cover mass data, shape key
 * choice, list-ending nulls, joints to missing bodies, gear references, how mouse, weld,
 * prismatic, distance, rope and wheel joints and edge and chain shapes map onto the library, image
 * records, a second read with the same Worldsnap, and comments in the text.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "SceneTestSupport.h"

namespace {

// Every world flag is stored explicitly by the format, so an absent one reads as false; no
// warnings means nothing was skipped.
TEST(Reader, EmptyObjectGivesAnEmptyWorldWithEverySettingOff) {
    Worldsnap snap(false);
    std::unique_ptr<b2World> world = readOk(snap, "{}");
    ASSERT_TRUE(world);
    EXPECT_EQ(world->GetGravity(), b2Vec2(0, 0));
    EXPECT_FALSE(world->GetAllowSleeping());
    EXPECT_FALSE(world->GetAutoClearForces());
    EXPECT_FALSE(world->GetWarmStarting());
    EXPECT_FALSE(world->GetContinuousPhysics());
    EXPECT_FALSE(world->GetSubStepping());
    EXPECT_EQ(world->GetBodyCount(), 0);
    EXPECT_EQ(world->GetJointCount(), 0);
    EXPECT_TRUE(snap.getReadWarnings().empty());
}

TEST(Reader, GravityAsAnyIntegerIsZero) {
    Worldsnap snap(false);
    // An integer where a vector belongs reads as the zero vector rather than failing, unlike the
    // one-element array the malformed table refuses; the other key still reads.
    std::unique_ptr<b2World> world = readOk(snap, R"({"gravity": 5, "allowSleep": true})");
    EXPECT_EQ(world->GetGravity(), b2Vec2(0, 0));
    EXPECT_TRUE(world->GetAllowSleeping());
}

TEST(Reader, BodyWithOnlyTypeIsADynamicSleepingBodyOfMassOne) {
    Worldsnap snap(false);
    // The first body has no fixtures and no mass keys, yet reads with mass 1; an absent "awake"
    // leaves it asleep.
    std::unique_ptr<b2World> world = readOk(snap, R"({"body": [{"type": 2}, {}]})");
    const auto bodies = bodiesInCreationOrder(world.get());
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0]->GetType(), b2_dynamicBody);
    EXPECT_EQ(bodies[0]->GetPosition(), b2Vec2(0, 0));
    EXPECT_FALSE(bodies[0]->IsAwake());
    EXPECT_EQ(bodies[0]->GetMass(), 1.0f);
    EXPECT_EQ(bodies[1]->GetType(), b2_staticBody);  // no "type" means static
}

TEST(Reader, BodyFieldsAndTheirDefaults) {
    Worldsnap snap(false);
    std::unique_ptr<b2World> world = readOk(snap, R"({"body": [
        {"type": 1, "position": {"x": 1, "y": 2}, "angle": 0.5, "linearVelocity": {"x": 3},
         "angularVelocity": -1, "linearDamping": 0.25, "angularDamping": 0.5, "gravityScale": 2,
         "bullet": true, "allowSleep": false, "awake": true, "active": false, "fixedRotation": true,
         "name": "kin"},
        {"type": 2, "allowSleep": null, "awake": null, "name": null}]})");
    // The list's order follows the file, so bodies[0] is the first entry.
    const auto bodies = bodiesInCreationOrder(world.get());
    ASSERT_EQ(bodies.size(), 2u);
    // The first entry sets every body key; "linearVelocity" with only x gives y 0.
    const b2Body* b = bodies[0];
    EXPECT_EQ(b->GetType(), b2_kinematicBody);
    EXPECT_EQ(b->GetPosition(), b2Vec2(1, 2));
    EXPECT_EQ(b->GetAngle(), 0.5f);
    EXPECT_EQ(b->GetLinearVelocity(), b2Vec2(3, 0));
    EXPECT_EQ(b->GetAngularVelocity(), -1.0f);
    EXPECT_EQ(b->GetLinearDamping(), 0.25f);
    EXPECT_EQ(b->GetAngularDamping(), 0.5f);
    EXPECT_EQ(b->GetGravityScale(), 2.0f);
    EXPECT_TRUE(b->IsBullet());
    EXPECT_FALSE(b->IsSleepingAllowed());
    // The format's "active" key sets what the library calls enabled.
    EXPECT_FALSE(b->IsEnabled());
    EXPECT_TRUE(b->IsFixedRotation());
    EXPECT_EQ(snap.getBodyByName("kin"), b);
    // Present but null: the JSON library's conversion of null, not the defaults.
    EXPECT_FALSE(bodies[1]->IsSleepingAllowed());
    EXPECT_FALSE(bodies[1]->IsAwake());
    // A null name reads as the empty string.
    EXPECT_EQ(snap.getBodyName(bodies[1]), "");
}

// A hand-written dynamic body without any mass key takes its fixtures' mass and inertia, so a
// ball on a hinge swings; any one mass key keeps the stored mass data as before.
TEST(Reader, MassComesFromTheFixturesWhenNoMassKeyIsGiven) {
    // Each case appends mass keys to the ball's entry, with the mass and the ability to turn they
    // should give.
    struct Case {
        const char* massKeys;
        float mass;
        bool turns;
    };
    // Disc mass is area times density: pi × 0.5² × 2 ≈ 1.571.
    const float disc = b2_pi * 0.25f * 2.0f;  // radius 0.5, density 2
    // Only the row without mass keys and the all-null row leave mass to the fixtures; one present
    // key, even a zero inertia or an integer center, keeps the stored mass data, so a missing mass
    // reads 1 and a missing inertia 0.
    const Case cases[] = {
        {"", disc, true},
        {R"(, "massData-mass": 3)", 3.0f, false},
        {R"(, "massData-I": 0)", 1.0f, false},
        {R"(, "massData-center": 0)", 1.0f, false},
        {R"(, "massData-mass": null, "massData-center": null, "massData-I": null)", disc, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.massKeys);
        // The static body sits at the origin and the ball at (2, 0); with anchorB (-2, 0) the
        // hinge is at the origin, so the ball starts on a level arm under gravity -10.
        const std::string text = R"({"gravity": {"x": 0, "y": -10}, "body": [
            {"type": 0},
            {"type": 2, "awake": true, "position": {"x": 2, "y": 0},
             "fixture": [{"density": 2, "circle": {"radius": 0.5}}])" +
                                 std::string(c.massKeys) + R"(}],
          "joint": [{"type": "revolute", "bodyA": 0, "bodyB": 1,
                     "anchorA": 0, "anchorB": {"x": -2, "y": 0}}]})";
        Worldsnap snap(false);
        std::unique_ptr<b2World> world = readOk(snap, text);
        ASSERT_TRUE(world);
        // Index 1 is the body read from position 1 in the file.
        b2Body* ball = snap.lookupBodyFromIndex(1);
        EXPECT_FLOAT_EQ(ball->GetMass(), c.mass);
        EXPECT_EQ(ball->GetInertia() > 0, c.turns);
        // Thirty steps of 1/60 s, half a second of simulated time.
        for (int i = 0; i < 30; ++i) world->Step(1.0f / 60, 8, 3);
        // On its hinge the ball swings down; without inertia it cannot turn and hangs still.
        EXPECT_EQ(ball->GetPosition().y < -0.1f, c.turns) << ball->GetPosition().y;
    }
}

// The stored mass, center and inertia win over the circle's own; inertia is compared loosely since
// it passes through float arithmetic between set and get.
TEST(Reader, StoredMassOverridesTheFixtures) {
    Worldsnap snap(false);
    std::unique_ptr<b2World> world = readOk(snap, R"({"body": [{"type": 2,
        "fixture": [{"density": 1, "circle": {"radius": 1}}],
        "massData-mass": 5, "massData-center": {"x": 0.5, "y": 0}, "massData-I": 10}]})");
    const b2Body* b = world->GetBodyList();
    EXPECT_EQ(b->GetMass(), 5.0f);
    EXPECT_EQ(b->GetLocalCenter(), b2Vec2(0.5f, 0));
    EXPECT_FLOAT_EQ(b->GetInertia(), 10.0f);
}

// The first fixture sets only its shape, so it shows the reader's defaults: friction, restitution
// and density 0, category 1, mask 65535.
TEST(Reader, FixtureDefaultsDifferFromTheLibrary) {
    Worldsnap snap(false);
    std::unique_ptr<b2World> world = readOk(snap, R"({"body": [{"fixture": [
        {"circle": {"radius": 1}},
        {"friction": 0.5, "restitution": 0.25, "density": 3, "sensor": true,
         "filter-categoryBits": 65538, "filter-maskBits": 4, "filter-groupIndex": -2,
         "name": "special", "circle": {"radius": 2, "center": {"x": 1, "y": 1}}}]}]})");
    const b2Fixture* special = world->GetBodyList()->GetFixtureList();  // newest first
    const b2Fixture* plain = special->GetNext();
    EXPECT_EQ(plain->GetFriction(), 0.0f);
    EXPECT_EQ(plain->GetRestitution(), 0.0f);
    EXPECT_EQ(plain->GetDensity(), 0.0f);
    EXPECT_FALSE(plain->IsSensor());
    EXPECT_EQ(plain->GetFilterData().categoryBits, 1);
    EXPECT_EQ(plain->GetFilterData().maskBits, 65535);
    EXPECT_EQ(special->GetFriction(), 0.5f);
    EXPECT_TRUE(special->IsSensor());
    // 65538 is 0x10002, of which the low 16 bits leave 2.
    EXPECT_EQ(special->GetFilterData().categoryBits, 2);  // cut to 16 bits
    EXPECT_EQ(special->GetFilterData().groupIndex, -2);
    EXPECT_EQ(snap.getFixtureByName("special"), special);
    const auto* circle = static_cast<const b2CircleShape*>(special->GetShape());
    EXPECT_EQ(circle->m_radius, 2.0f);
    EXPECT_EQ(circle->m_p, b2Vec2(1, 1));
}

// The second fixture has both a polygon and a circle and becomes a circle, so the reader's own key
// order decides, not the file's; a fixture without shape is not made and its name is never
// registered.
TEST(Reader, FirstShapeKeyWinsAndAShapelessFixtureIsSkipped) {
    Worldsnap snap(false);
    std::unique_ptr<b2World> world = readOk(snap, R"({"body": [{"fixture": [
        {"name": "nothing"},
        {"polygon": {"vertices": {"x": [0, 1, 0], "y": [0, 0, 1]}},
         "circle": {"radius": 3}, "name": "both"}]}]})");
    const b2Body* b = world->GetBodyList();
    ASSERT_EQ(fixtureCount(b), 1);
    EXPECT_EQ(b->GetFixtureList()->GetType(), b2Shape::e_circle);
    EXPECT_EQ(snap.getFixtureByName("nothing"), nullptr);
}

// Reading of each list stops at the first null element, so valid entries after it are ignored: two
// bodies, one joint, one image.
TEST(Reader, NullElementEndsEachList) {
    Worldsnap snap(false);
    std::unique_ptr<b2World> world = readOk(snap, R"({
        "body": [{"type": 2}, {"type": 2}, null, {"type": 2}],
        "joint": [{"type": "weld", "bodyA": 0, "bodyB": 1}, null, {"type": "weld", "bodyA": 0, "bodyB": 1}],
        "image": [{"name": "a"}, null, {"name": "b"}]})");
    EXPECT_EQ(world->GetBodyCount(), 2);
    EXPECT_EQ(world->GetJointCount(), 1);
    std::vector<WorldsnapImage*> images;
    EXPECT_EQ(snap.getAllImages(images), 1);
}

// Joints naming body 3, past the end, or body -1 are not made but keep their slots, so the gear's
// "joint1" 0 still means the lost joint; the three warnings are those two joints and the gear.
TEST(Reader, JointToAMissingBodyCreatesNothingButKeepsItsPlace) {
    Worldsnap snap(false);
    std::unique_ptr<b2World> world = readOk(snap, R"({
        "body": [{"type": 0}, {"type": 2}, {"type": 2}],
        "joint": [
            {"type": "revolute", "bodyA": 0, "bodyB": 3, "name": "lost"},
            {"type": "revolute", "bodyA": 0, "bodyB": 1, "name": "r"},
            {"type": "revolute", "bodyA": -1, "bodyB": 2},
            {"type": "gear", "bodyA": 1, "bodyB": 2, "joint1": 0, "joint2": 1}]})");
    EXPECT_EQ(world->GetJointCount(), 1);
    EXPECT_EQ(snap.getJointByName("lost"), nullptr);
    EXPECT_NE(snap.getJointByName("r"), nullptr);
    // The gear's "joint1" 0 is the skipped entry: the gear is refused, not made with a null.
    EXPECT_EQ(snap.getReadWarnings().size(), 3u);
}

// Gears are made after every other joint, and their indexes count joints in that order: R1 is 0, P
// is 1, R2 is 2, so "joint2" 2 is R2 although R2 is fourth in the file.
TEST(Reader, GearsResolveAgainstCreationOrderNotFilePositions) {
    Worldsnap snap(false);
    std::unique_ptr<b2World> world = readOk(snap, R"({
        "body": [{"type": 0}, {"type": 2}, {"type": 2}, {"type": 2}],
        "joint": [
            {"type": "revolute", "bodyA": 0, "bodyB": 1, "name": "R1"},
            {"type": "gear", "bodyA": 1, "bodyB": 3, "joint1": 0, "joint2": 2, "ratio": 3},
            {"type": "prismatic", "bodyA": 0, "bodyB": 2, "localAxisA": {"x": 1, "y": 0}, "name": "P"},
            {"type": "revolute", "bodyA": 0, "bodyB": 3, "name": "R2"}]})");
    ASSERT_EQ(world->GetJointCount(), 4);
    b2Joint* gearJoint = world->GetJointList();  // newest first: the gear was made last
    ASSERT_EQ(gearJoint->GetType(), e_gearJoint);
    auto* gear = static_cast<b2GearJoint*>(gearJoint);
    EXPECT_EQ(gear->GetJoint1(), snap.getJointByName("R1"));
    EXPECT_EQ(gear->GetJoint2(), snap.getJointByName("R2"));
    EXPECT_EQ(gear->GetRatio(), 3.0f);
}

// anchorB is the world point (1, 2), not a point local to body B at (1, 1) turned 0.5; GetAnchorB
// gives it back within rounding.
TEST(Reader, MouseJointAnchorIsAWorldPointAndTargetIsSetAfterwards) {
    Worldsnap snap(false);
    std::unique_ptr<b2World> world = readOk(snap, R"({
        "body": [{"type": 0}, {"type": 2, "position": {"x": 1, "y": 1}, "angle": 0.5,
                  "fixture": [{"density": 1, "circle": {"radius": 0.5}}],
                  "massData-mass": 1, "massData-I": 1}],
        "joint": [{"type": "mouse", "bodyA": 0, "bodyB": 1, "anchorB": {"x": 1, "y": 2},
                   "target": {"x": 3, "y": 4}, "maxForce": 50, "frequency": 5, "dampingRatio": 0.7}]})");
    auto* mouse = static_cast<b2MouseJoint*>(world->GetJointList());
    ASSERT_EQ(mouse->GetType(), e_mouseJoint);
    const b2Vec2 anchor = mouse->GetAnchorB();
    EXPECT_NEAR(anchor.x, 1, 1e-5);
    EXPECT_NEAR(anchor.y, 2, 1e-5);
    EXPECT_EQ(mouse->GetTarget(), b2Vec2(3, 4));
    EXPECT_EQ(mouse->GetMaxForce(), 50.0f);
    // 5 Hz and 0.7 for a 1 kg body become a stiffness and a damping.
    const float omega = 2 * b2_pi * 5;
    // With mass 1 the stiffness is mass × omega²; omega = 2π × 5 ≈ 31.4.
    EXPECT_FLOAT_EQ(mouse->GetStiffness(), omega * omega);
    // Damping is 2 × mass × ratio × omega: 2 × 1 × 0.7 × omega.
    EXPECT_FLOAT_EQ(mouse->GetDamping(), 2 * 0.7f * omega);
}

TEST(Reader, WeldReadsItsReferenceAngleAndHasNoSpring) {
    Worldsnap snap(false);
    std::unique_ptr<b2World> world = readOk(snap, R"({"body": [{}, {"type": 2}],
        "joint": [{"type": "weld", "bodyA": 0, "bodyB": 1, "refAngle": 0.5,
                   "anchorA": {"x": 1, "y": 0}}]})");
    auto* weld = static_cast<b2WeldJoint*>(world->GetJointList());
    EXPECT_EQ(weld->GetReferenceAngle(), 0.5f);
    EXPECT_EQ(weld->GetLocalAnchorA(), b2Vec2(1, 0));
    EXPECT_EQ(weld->GetStiffness(), 0.0f);
}

// localAxisA wins when present; a null localAxisA counts as absent and localAxis1 is used instead.
TEST(Reader, PrismaticAxisFallsBackToLocalAxis1) {
    Worldsnap snap(false);
    std::unique_ptr<b2World> world = readOk(snap, R"({"body": [{}, {"type": 2}],
        "joint": [
            {"type": "prismatic", "bodyA": 0, "bodyB": 1, "localAxis1": {"x": 0, "y": 1}, "name": "old"},
            {"type": "prismatic", "bodyA": 0, "bodyB": 1, "localAxisA": null, "localAxis1": {"x": 0, "y": 1}, "name": "null"},
            {"type": "prismatic", "bodyA": 0, "bodyB": 1, "localAxisA": {"x": 1, "y": 0},
             "localAxis1": {"x": 0, "y": 1}, "name": "both"}]})");
    auto axis = [&](const char* name) {
        return static_cast<b2PrismaticJoint*>(snap.getJointByName(name))->GetLocalAxisA();
    };
    EXPECT_EQ(axis("old"), b2Vec2(0, 1));
    EXPECT_EQ(axis("null"), b2Vec2(0, 1));
    EXPECT_EQ(axis("both"), b2Vec2(1, 0));
}

// The physics library in use has no rope joint, springs by stiffness, one-sided edges and
// chains with ghost vertices; the format's keys map onto it.
TEST(Reader, DistanceRopeAndWheelMapOntoThisLibrary) {
    // Bodies 1 and 2 each have stored mass 2; body 0 is static.
    Worldsnap snap(false);
    std::unique_ptr<b2World> world = readOk(snap, R"({
        "body": [{"type": 0}, {"type": 2, "massData-mass": 2}, {"type": 2, "massData-mass": 2}],
        "joint": [
            {"type": "distance", "bodyA": 1, "bodyB": 2, "length": 3, "name": "rigid"},
            {"type": "distance", "bodyA": 1, "bodyB": 2, "length": 3, "frequency": 2,
             "dampingRatio": 0.5, "name": "spring"},
            {"type": "rope", "bodyA": 1, "bodyB": 2, "maxLength": 4, "name": "rope"},
            {"type": "wheel", "bodyA": 0, "bodyB": 1, "localAxisA": {"x": 0, "y": 1},
             "springFrequency": 1, "springDampingRatio": 0.25, "name": "wheel"}]})");
    auto distance = [&](const char* name) {
        return static_cast<b2DistanceJoint*>(snap.getJointByName(name));
    };
    // Without a frequency the distance joint is rigid: minimum and maximum both equal "length",
    // stiffness 0.
    EXPECT_EQ(distance("rigid")->GetMinLength(), 3.0f);
    EXPECT_EQ(distance("rigid")->GetMaxLength(), 3.0f);
    EXPECT_EQ(distance("rigid")->GetStiffness(), 0.0f);
    // With a frequency it is a spring of rest length 3 with no upper limit.
    EXPECT_EQ(distance("spring")->GetLength(), 3.0f);
    EXPECT_EQ(distance("spring")->GetMaxLength(), FLT_MAX);
    const float omega = 2 * b2_pi * 2;
    // The spring uses the pair's reduced mass, 2 × 2 / (2 + 2) = 1, so stiffness is omega² with
    // omega = 4π, about 157.9.
    EXPECT_FLOAT_EQ(distance("spring")->GetStiffness(), 1.0f * omega * omega);  // m = 2*2/(2+2)
    EXPECT_FLOAT_EQ(distance("spring")->GetDamping(), 2 * 1.0f * 0.5f * omega);
    // A rope becomes a distance joint capped at "maxLength", slack below it and without spring.
    EXPECT_EQ(distance("rope")->GetMaxLength(), 4.0f);
    EXPECT_LT(distance("rope")->GetMinLength(), 4.0f);
    EXPECT_EQ(distance("rope")->GetStiffness(), 0.0f);
    auto* wheel = static_cast<b2WheelJoint*>(snap.getJointByName("wheel"));
    // The wheel's limit stays off; its spring frequency 1 gives omega 2π.
    EXPECT_FALSE(wheel->IsLimitEnabled());
    const float w = 2 * b2_pi * 1;
    // Body A is static, so the effective mass is body B's 2: stiffness 2 × 4π² ≈ 79.
    EXPECT_FLOAT_EQ(wheel->GetStiffness(), 2.0f * w * w);  // only body B has mass
}

// An edge is one-sided only when both ghost vertices are given; with one alone it stays two-sided
// and keeps vertex1 and vertex2.
TEST(Reader, EdgesAreOneSidedOnlyWithBothGhostVertices) {
    Worldsnap snap(false);
    std::unique_ptr<b2World> world = readOk(snap, R"({"body": [{"fixture": [
        {"name": "both", "edge": {"vertex1": {"x": 0, "y": 0}, "vertex2": {"x": 1, "y": 0},
            "hasVertex0": true, "vertex0": {"x": -1, "y": 0}, "hasVertex3": true, "vertex3": {"x": 2, "y": 1}}},
        {"name": "one", "edge": {"vertex1": {"x": 0, "y": 0}, "vertex2": {"x": 1, "y": 0},
            "hasVertex0": true, "vertex0": {"x": -1, "y": 0}}}]}]})");
    auto edge = [&](const char* name) {
        return static_cast<const b2EdgeShape*>(snap.getFixtureByName(name)->GetShape());
    };
    EXPECT_TRUE(edge("both")->m_oneSided);
    EXPECT_EQ(edge("both")->m_vertex0, b2Vec2(-1, 0));
    EXPECT_EQ(edge("both")->m_vertex3, b2Vec2(2, 1));
    EXPECT_FALSE(edge("one")->m_oneSided);
    EXPECT_EQ(edge("one")->m_vertex2, b2Vec2(1, 0));
}

// An open chain without ghost vertices gets them by extending its end segments; the loop of three
// vertices closes into four.
TEST(Reader, ChainGhostVerticesAreStoredOrExtended) {
    Worldsnap snap(false);
    std::unique_ptr<b2World> world = readOk(snap, R"({"body": [{"fixture": [
        {"name": "open", "chain": {"vertices": {"x": [0, 1, 3], "y": [0, 1, 1]}}},
        {"name": "ghosts", "chain": {"vertices": {"x": [0, 1], "y": [0, 0]},
            "hasPrevVertex": true, "prevVertex": {"x": -5, "y": 0},
            "hasNextVertex": true, "nextVertex": {"x": 5, "y": 0}}},
        {"name": "loop", "loop": {"vertices": {"x": [0, 1, 1], "y": [0, 0, 1]}}}]}]})");
    auto chain = [&](const char* name) {
        return static_cast<const b2ChainShape*>(snap.getFixtureByName(name)->GetShape());
    };
    EXPECT_EQ(chain("open")->m_prevVertex, b2Vec2(-1, -1));  // 2*v0 - v1
    // Traced: 2 × (3, 1) − (1, 1) = (5, 1).
    EXPECT_EQ(chain("open")->m_nextVertex, b2Vec2(5, 1));    // 2*v2 - v1
    EXPECT_EQ(chain("ghosts")->m_prevVertex, b2Vec2(-5, 0));
    EXPECT_EQ(chain("ghosts")->m_nextVertex, b2Vec2(5, 0));
    EXPECT_EQ(chain("loop")->m_count, 4);  // closed: first vertex repeated
}

TEST(Reader, ImageFieldsAndTheirDefaults) {
    Worldsnap snap(false);
    // "full" sets every image key, including an element given as a hexadecimal string; its six
    // vertex numbers make three points.
    std::unique_ptr<b2World> world = readOk(snap, R"({"body": [{}, {"type": 2}, {}],
      "image": [
        {"name": "full", "file": "f.bmp", "body": 1, "center": {"x": 1, "y": 2}, "angle": 0.5,
         "scale": 2, "opacity": 0.25, "flip": true, "filter": 0, "renderOrder": 3,
         "corners": {"x": [0, 1, 1, 0], "y": [0, 0, 1, 1]},
         "glVertexPointer": [0, 0, 1, 0, 1, 1], "glTexCoordPointer": [0, 0, 1, 0, 1, "3F800000"],
         "glDrawElements": [0, 1, 2]},
        {"name": "bare"},
        {"name": "realBody", "body": 2.0, "filter": 2.0, "flip": 1, "file": 3},
        {"name": "mismatch", "glVertexPointer": [1, 2, 3, 4, 5, 6, 7, 8],
         "glTexCoordPointer": [1, 2, 3, 4, 5, 6]}]})");
    const WorldsnapImage* full = snap.getImageByName("full");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->body, snap.lookupBodyFromIndex(1));
    EXPECT_EQ(full->file, "f.bmp");
    EXPECT_EQ(full->center, b2Vec2(1, 2));
    EXPECT_EQ(full->scale, 2.0f);
    EXPECT_EQ(full->opacity, 0.25f);
    EXPECT_TRUE(full->flip);
    EXPECT_EQ(full->filter, 0);
    EXPECT_EQ(full->renderOrder, 3.0f);
    EXPECT_EQ(full->corners[2], b2Vec2(1, 1));
    EXPECT_EQ(full->numPoints, 3);
    EXPECT_EQ(full->uvCoords[5], 1.0f);
    EXPECT_EQ(full->numIndices, 3);
    EXPECT_EQ(full->indices[2], 2);

    const WorldsnapImage* bare = snap.getImageByName("bare");
    EXPECT_EQ(bare->scale, 0.0f);  // not the record's default of 1
    // A hand-written record without "opacity" is seen: the record's default of 1.
    EXPECT_EQ(bare->opacity, 1.0f);
    // Aspect scale and filter default to 1 when absent.
    EXPECT_EQ(bare->aspectScale, 1.0f);
    EXPECT_EQ(bare->filter, 1);
    EXPECT_EQ(bare->body, nullptr);
    EXPECT_EQ(bare->numPoints, 0);

    // A real 2.0 for body or filter, the integer 1 for flip and a number for file are each
    // ignored, leaving the defaults rather than failing the read.
    const WorldsnapImage* realBody = snap.getImageByName("realBody");
    EXPECT_EQ(realBody->body, nullptr);  // 2.0 is not an integer
    EXPECT_EQ(realBody->filter, 1);
    EXPECT_FALSE(realBody->flip);
    EXPECT_EQ(realBody->file, "");

    // Eight vertex numbers against six texture numbers do not match, so no points are stored.
    const WorldsnapImage* mismatch = snap.getImageByName("mismatch");
    EXPECT_EQ(mismatch->numPoints, 0);
    EXPECT_EQ(mismatch->points, nullptr);
}

// A second read on the same Worldsnap drops the first read's names; images from the first read are
// handed to whoever holds them, who must delete them as below.
TEST(Reader, ASecondReadForgetsTheFirstWorld) {
    Worldsnap snap(false);
    std::unique_ptr<b2World> first = readOk(snap, R"({"body": [{"name": "old"}],
        "image": [{"name": "firstImage"}]})");
    std::vector<WorldsnapImage*> firstImages;
    ASSERT_EQ(snap.getAllImages(firstImages), 1);
    std::unique_ptr<b2World> second = readOk(snap, R"({"body": [{"name": "new"}]})");
    EXPECT_EQ(snap.getBodyByName("old"), nullptr);
    ASSERT_NE(snap.getBodyByName("new"), nullptr);
    EXPECT_EQ(snap.getBodyByName("new")->GetWorld(), second.get());
    EXPECT_EQ(firstImages[0]->name, "firstImage");  // released to its holder
    delete firstImages[0];
}

// Line comments, block comments and a line comment inside an object before its closing brace are
// all accepted.
TEST(Reader, CommentsAreAllowedAnywhere) {
    Worldsnap snap(false);
    std::unique_ptr<b2World> world =
        readOk(snap, "// scene\n{ /* block */ \"body\": [ {\"type\": 2 //dynamic\n } ] }");
    EXPECT_EQ(world->GetBodyCount(), 1);
}

}  // namespace
