/*
 * Tests that a world written to JSON text by Worldsnap and read back keeps its text, its bodies,
 * its joints and its motion. Worlds are built in code, taken from the shared showcase, or made by
 * seeded generators; an mt19937 fixes each scene, so a failing seed always rebuilds the same
 * world. Each test writes a world, reads the text with a fresh Worldsnap, and writes again. It
 * then compares texts, JSON entries or float bit patterns. The bool passed to Worldsnap picks
 * decimal (true) or hexadecimal (false) float text. The first write of a world made in code may
 * differ from later writes, so several tests compare only from the second text on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <random>

#include "SceneTestSupport.h"
#include "ShowcaseWorld.h"

namespace {

// Gathers the "name" of each entry of the scene's "body" array, in array order; an entry with no
// name gives jsoncpp's empty asString result.
std::vector<std::string> bodyNames(const Json::Value& scene) {
    std::vector<std::string> names;
    for (const Json::Value& b : scene["body"]) names.push_back(b["name"].asString());
    return names;
}

// Where two long texts first differ, with some context.
std::string firstDifference(const std::string& a, const std::string& b) {
    // i stops at the first differing character, or at the shorter length when one text is a prefix
    // of the other.
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    // Backs up to 200 characters before the mismatch, and the guard keeps the unsigned subtraction
    // from wrapping. For a mismatch at 500 the window shows characters 300 to 599, so the
    // difference sits 200 characters in. from never exceeds either size, so substr cannot throw.
    const size_t from = i > 200 ? i - 200 : 0;
    return "first difference at " + std::to_string(i) + ":\n" + a.substr(from, 300) +
           "\n--- versus ---\n" + b.substr(from, 300);
}

// Bodies in the world's list order; a write keeps creation order, so every read makes the same
// list.
std::vector<const b2Body*> bodyList(const b2World* world) {
    std::vector<const b2Body*> out;
    // Follows GetNext from the world's head until it reaches null.
    for (const b2Body* b = world->GetBodyList(); b; b = b->GetNext()) out.push_back(b);
    return out;
}

// Pairs the bodies by list position and compares positions, angles and velocities by bit pattern,
// so even a last-bit drift fails. round labels the trace. A size mismatch makes ASSERT_EQ return
// from this void helper before the loop could index past the shorter list.
void expectSameMotion(const b2World* expected, const b2World* actual, int round) {
    const std::vector<const b2Body*> a = bodyList(expected), b = bodyList(actual);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE("round " + std::to_string(round) + " body " + std::to_string(i));
        EXPECT_EQ(bitsOf(b[i]->GetPosition().x), bitsOf(a[i]->GetPosition().x));
        EXPECT_EQ(bitsOf(b[i]->GetPosition().y), bitsOf(a[i]->GetPosition().y));
        EXPECT_EQ(bitsOf(b[i]->GetAngle()), bitsOf(a[i]->GetAngle()));
        EXPECT_EQ(bitsOf(b[i]->GetLinearVelocity().x), bitsOf(a[i]->GetLinearVelocity().x));
        EXPECT_EQ(bitsOf(b[i]->GetLinearVelocity().y), bitsOf(a[i]->GetLinearVelocity().y));
        EXPECT_EQ(bitsOf(b[i]->GetAngularVelocity()), bitsOf(a[i]->GetAngularVelocity()));
        EXPECT_EQ(b[i]->IsAwake(), a[i]->IsAwake());
    }
}

// Random bodies of every type with shapes off their origins, some asleep (without velocity, as
// the library keeps sleeping bodies), some with stored mass data.
std::unique_ptr<b2World> randomWorld(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> coord(-50, 50), speed(-20, 20), unit(0.1f, 2);
    auto world = std::make_unique<b2World>(b2Vec2(0, -10));
    // Five to fourteen bodies per scene.
    const int bodies = 5 + static_cast<int>(rng() % 10);
    for (int i = 0; i < bodies; ++i) {
        b2BodyDef bd;
        // rng() % 3 covers the three body type enumerators, static, kinematic and dynamic, so
        // every type appears across seeds.
        bd.type = static_cast<b2BodyType>(rng() % 3);
        bd.position.Set(coord(rng), coord(rng));
        bd.angle = speed(rng);
        // About one body in four starts asleep; awake bodies draw their velocities, so the number
        // of draws depends on this choice.
        bd.awake = rng() % 4 != 0;
        if (bd.awake) {
            bd.linearVelocity.Set(speed(rng), speed(rng));
            bd.angularVelocity = speed(rng);
        }
        b2Body* body = world->CreateBody(&bd);
        // One to three fixtures per body, each a box or a circle with equal odds.
        const int fixtures = 1 + static_cast<int>(rng() % 3);
        for (int f = 0; f < fixtures; ++f) {
            b2PolygonShape box;
            b2CircleShape circle;
            b2FixtureDef fd;
            fd.density = unit(rng);
            if (rng() % 2) {
                // The box's centre lies within 5 of the body origin and its angle within 20
                // radians, so its vertices are far from a plain axis-aligned box.
                box.SetAsBox(unit(rng), unit(rng), b2Vec2(coord(rng) / 10, coord(rng) / 10),
                             speed(rng));
                fd.shape = &box;
            } else {
                circle.m_radius = unit(rng);
                circle.m_p.Set(coord(rng) / 10, coord(rng) / 10);
                fd.shape = &circle;
            }
            body->CreateFixture(&fd);
        }
        // Only dynamic bodies get stored mass, about one in three of them, and it replaces the
        // mass that came from the densities.
        if (bd.type == b2_dynamicBody && rng() % 3 == 0) {
            b2MassData md;
            md.mass = unit(rng);
            md.center.Set(coord(rng) / 20, coord(rng) / 20);
            md.I = md.mass * b2Dot(md.center, md.center) + unit(rng);
            body->SetMassData(&md);
        }
    }
    return world;
}

// Random scenes of the joints whose written values are derived from the library's state
// (mouse, wheel and distance springs, pulley anchors and lengths) on bodies whose masses come
// about in every way: densities, the library's default mass of 1, fixed rotation, stored mass
// data, and no fixtures at all.
std::unique_ptr<b2World> randomJointedWorld(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> coord(-30, 30), speed(-5, 5), unit(0.1f, 2),
        ratio(0, 1.5f);
    auto world = std::make_unique<b2World>(b2Vec2(0, -10));
    std::vector<b2Body*> bodies;
    const int count = 4 + static_cast<int>(rng() % 6);
    for (int i = 0; i < count; ++i) {
        b2BodyDef bd;
        // Body 0 is always static, so every scene has at least one static body.
        bd.type = i == 0 ? b2_staticBody : static_cast<b2BodyType>(rng() % 3);
        bd.position.Set(coord(rng), coord(rng));
        bd.angle = speed(rng);
        bd.awake = rng() % 4 != 0;
        // Fixed-rotation bodies get zero angular velocity, and static bodies get no velocity at
        // all.
        bd.fixedRotation = rng() % 4 == 0;
        if (bd.awake && bd.type != b2_staticBody) {
            bd.linearVelocity.Set(speed(rng), speed(rng));
            bd.angularVelocity = bd.fixedRotation ? 0 : speed(rng);
        }
        b2Body* body = world->CreateBody(&bd);
        bodies.push_back(body);
        const unsigned massKind = rng() % 4;  // densities, no density, stored, no fixtures
        if (massKind != 3) {
            const int fixtures = 1 + static_cast<int>(rng() % 2);
            for (int f = 0; f < fixtures; ++f) {
                b2PolygonShape box;
                box.SetAsBox(unit(rng), unit(rng), b2Vec2(coord(rng) / 20, coord(rng) / 20),
                             speed(rng));
                // massKind 1 gives zero-density fixtures; 0 and 2 draw a density, and 2 later
                // overrides it with stored mass data.
                body->CreateFixture(&box, massKind == 1 ? 0 : unit(rng));
            }
        }
        // The extra rng() % 2 is drawn only when massKind is 3, so the draw sequence, and so every
        // later value of the scene, depends on the earlier choices.
        if (bd.type == b2_dynamicBody && (massKind == 2 || (massKind == 3 && rng() % 2))) {
            b2MassData md;
            md.mass = unit(rng);
            md.center.Set(coord(rng) / 20, coord(rng) / 20);
            md.I = md.mass * b2Dot(md.center, md.center) + unit(rng);
            body->SetMassData(&md);
        }
    }
    // Every joint joins two different bodies; the library's mouse joint needs nothing more.
    const int joints = 2 + static_cast<int>(rng() % 6);
    for (int j = 0; j < joints; ++j) {
        // On a clash, b becomes the next body in the list, wrapping at the end. With five bodies
        // and a at index 4, b is index (4 + 1) % 5 = 0.
        b2Body* a = bodies[rng() % bodies.size()];
        b2Body* b = bodies[rng() % bodies.size()];
        if (a == b)
            b = bodies[(std::find(bodies.begin(), bodies.end(), a) - bodies.begin() + 1) %
                       static_cast<long>(bodies.size())];
        // Local offsets within 3 of each body origin, turned into world points through the body's
        // transform.
        const b2Vec2 pa = a->GetWorldPoint(b2Vec2(coord(rng) / 10, coord(rng) / 10));
        const b2Vec2 pb = b->GetWorldPoint(b2Vec2(coord(rng) / 10, coord(rng) / 10));
        switch (rng() % 4) {
            case 0: {
                b2MouseJointDef d;
                d.bodyA = a;
                d.bodyB = b;
                d.target = pb;
                d.maxForce = 100 * unit(rng);
                // b2LinearStiffness turns a frequency and damping ratio into stiffness and damping
                // from the two bodies' masses. That makes these values derived from library state,
                // which is what this test checks.
                b2LinearStiffness(d.stiffness, d.damping, 5 * unit(rng), ratio(rng), a, b);
                auto* mouse = static_cast<b2MouseJoint*>(world->CreateJoint(&d));
                // SetTarget wakes body b, so its sleep state is noted before the call and restored
                // afterwards; the generated sleepers then stay asleep.
                const bool asleep = !b->IsAwake();
                mouse->SetTarget(pb + b2Vec2(speed(rng), speed(rng)));
                if (asleep) b->SetAwake(false);
                break;
            }
            case 1: {
                b2WheelJointDef d;
                // The wheel axis points straight up through b's anchor.
                d.Initialize(a, b, pb, b2Vec2(0, 1));
                b2LinearStiffness(d.stiffness, d.damping, 4 * unit(rng), ratio(rng), a, b);
                world->CreateJoint(&d);
                break;
            }
            case 2: {
                b2DistanceJointDef d;
                d.Initialize(a, b, pa, pb);
                // Half the distance joints become free springs, with no length limits and a
                // stiffness; the rest keep the rigid defaults that Initialize leaves.
                if (rng() % 2) {
                    d.minLength = 0;
                    d.maxLength = FLT_MAX;
                    b2LinearStiffness(d.stiffness, d.damping, 3 * unit(rng), ratio(rng), a, b);
                }
                world->CreateJoint(&d);
                break;
            }
            default: {
                b2PulleyJointDef d;
                // Ground anchors sit 10 and 12 above the body anchors; the ratio 0.5 + unit lies
                // in [0.6, 2.5).
                d.Initialize(a, b, pa + b2Vec2(0, 10), pb + b2Vec2(0, 12), pa, pb,
                             0.5f + unit(rng));
                world->CreateJoint(&d);
                break;
            }
        }
    }
    return world;
}

// Read, write, read, write: from the first write of a read world on, the text stays the same.
// A few hundred scenes; the failure tells how many of them drifted.
TEST(RoundTrip, GeneratedScenesWithDerivedJointValuesWriteTheSameTextFromTheFirstWrite) {
    const unsigned kScenes = 300;
    unsigned drifted = 0;
    std::string firstDrift;
    for (unsigned seed = 1; seed <= kScenes; ++seed) {
        std::unique_ptr<b2World> world = randomJointedWorld(seed);
        // maker writes the generated world once. The loop then sets texts[k] to the write of a
        // world read from the previous text, so all three texts come from read worlds.
        Worldsnap maker(false);
        std::string text = maker.writeToString(world.get());
        std::string texts[3];
        for (std::string& out : texts) {
            Worldsnap snap(false);
            std::unique_ptr<b2World> read = readOk(snap, text);
            // ASSERT_TRUE stops the whole test at the first seed whose text cannot be read.
            ASSERT_TRUE(read) << "seed " << seed;
            out = text = snap.writeToString(read.get());
        }
        if (texts[1] == texts[0] && texts[2] == texts[0]) continue;
        // The post-increment means only the first drifting seed is described. Its report compares
        // texts[0] with whichever later text differs.
        if (drifted++ == 0)
            firstDrift = "seed " + std::to_string(seed) + ": " +
                         firstDifference(texts[0], texts[1] == texts[0] ? texts[2] : texts[1]);
    }
    EXPECT_EQ(drifted, 0u) << drifted << " of " << kScenes << " scenes drifted; " << firstDrift;
}

// Anchors far from their body's origin on bodies turned about a quarter turn, the world anchor
// near 0 in one coordinate: the cases where carrying an anchor through the body's transform and
// back creeps furthest. Mouse joints and pulleys on such bodies keep their text.
TEST(RoundTrip, AnchorsFarFromTurnedBodiesKeepTheirText) {
    b2World world(b2Vec2(0, -10));
    b2BodyDef bd;
    b2Body* ground = world.CreateBody(&bd);
    bd.type = b2_dynamicBody;
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    // k runs 0 to 39. The angle climbs from 1.5675 in steps of 0.0013 to 1.6182, passing a quarter
    // turn (about 1.5708) near k = 3.
    for (int k = 0; k < 40; ++k) {
        bd.position.Set(20.0f + 0.37f * static_cast<float>(k),
                        -30.0f + 0.11f * static_cast<float>(k));
        bd.angle = 1.5675f + 0.0013f * static_cast<float>(k);
        b2Body* body = world.CreateBody(&bd);
        body->CreateFixture(&box, 1);
        // x falls from 0.0095 by 0.0007 per step and crosses zero between k = 13 and k = 14
        // (0.0095 / 0.0007 ≈ 13.6).
        const b2Vec2 nearZero(0.0095f - 0.0007f * static_cast<float>(k), 9.0f);
        b2MouseJointDef md;
        md.bodyA = ground;
        md.bodyB = body;
        md.target = nearZero;
        md.maxForce = 50;
        world.CreateJoint(&md);
        b2PulleyJointDef pd;
        // The pulley hangs its body side from the near-zero point, with the ground anchor straight
        // above it at height 20; the other side is on the ground body.
        pd.Initialize(body, ground, b2Vec2(nearZero.x, 20), b2Vec2(5, 20), nearZero, b2Vec2(5, 0),
                      1);
        world.CreateJoint(&pd);
    }
    Worldsnap maker(false);
    std::string text = maker.writeToString(&world);
    std::string texts[3];
    // Same three-step read and write as the generated-scene test, so texts[0] is already the write
    // of a read world.
    for (std::string& out : texts) {
        Worldsnap snap(false);
        std::unique_ptr<b2World> read = readOk(snap, text);
        ASSERT_TRUE(read);
        out = text = snap.writeToString(read.get());
    }
    EXPECT_TRUE(texts[1] == texts[0]) << firstDifference(texts[0], texts[1]);
    EXPECT_TRUE(texts[2] == texts[0]) << firstDifference(texts[0], texts[2]);
}

TEST(RoundTrip, ATurningBodyWithItsMassOffItsOriginKeepsItsVelocity) {
    b2World world(b2Vec2(0, 0));
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.awake = true;
    b2Body* body = world.CreateBody(&bd);
    b2PolygonShape box;
    // The box centre is at (2, 1), so the mass centre is off the body origin. The library's linear
    // velocity is the centre's, and with angular velocity 3 the origin moves at (1 + 3, 2 − 6) =
    // (4, −4). Reading back exactly (1, 2) shows that the centre velocity is what travels.
    box.SetAsBox(0.5f, 0.5f, b2Vec2(2, 1), 0);
    body->CreateFixture(&box, 1);
    body->SetAngularVelocity(3);
    body->SetLinearVelocity(b2Vec2(1, 2));

    Worldsnap writer(false);
    Worldsnap reader(false);
    std::unique_ptr<b2World> back = readOk(reader, writer.writeToString(&world));
    ASSERT_TRUE(back);
    const b2Vec2 v = back->GetBodyList()->GetLinearVelocity();
    EXPECT_EQ(bitsOf(v.x), bitsOf(1.0f));
    EXPECT_EQ(bitsOf(v.y), bitsOf(2.0f));
    EXPECT_EQ(back->GetBodyList()->GetAngularVelocity(), 3.0f);
}

TEST(RoundTrip, RandomWorldsKeepEveryBitOverSeveralRoundTrips) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // worlds[i + 1] is read from texts[i], which is written from worlds[i], giving a chain of
        // four round trips.
        std::unique_ptr<b2World> worlds[5];
        std::string texts[5];
        worlds[0] = randomWorld(seed);
        for (int i = 0; i < 5; ++i) {
            Worldsnap snap(false);
            texts[i] = snap.writeToString(worlds[i].get());
            // The last world is written but not read again.
            if (i + 1 == 5) break;
            Worldsnap reader(false);
            worlds[i + 1] = readOk(reader, texts[i]);
            ASSERT_TRUE(worlds[i + 1]);
        }
        // The writer keeps creation order, so every text after the first is the same. The
        // first text may list polygon vertices in the order they were made in code.
        for (int i = 2; i < 5; ++i)
            EXPECT_TRUE(texts[i] == texts[1]) << i << " " << firstDifference(texts[i], texts[1]);
        // Every read world, the first included, must move exactly like the generated one.
        for (int i = 1; i < 5; ++i) expectSameMotion(worlds[0].get(), worlds[i].get(), i);
    }
}

TEST(RoundTrip, AGearWhoseJointsShareTheirSecondBodyComesBack) {
    b2World world(b2Vec2(0, -10));
    b2BodyDef bd;
    // ground and slide are both static, since bd is still the default body definition.
    b2Body* ground = world.CreateBody(&bd);
    b2Body* slide = world.CreateBody(&bd);
    bd.type = b2_dynamicBody;
    bd.position.Set(0, 2);
    b2Body* wheel = world.CreateBody(&bd);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    wheel->CreateFixture(&circle, 1);

    b2RevoluteJointDef hinge;
    hinge.Initialize(ground, wheel, wheel->GetPosition());
    b2Joint* j1 = world.CreateJoint(&hinge);
    b2PrismaticJointDef slider;
    // Both the hinge and the slider have the wheel as their second body.
    slider.Initialize(slide, wheel, wheel->GetPosition(), b2Vec2(1, 0));
    b2Joint* j2 = world.CreateJoint(&slider);
    b2GearJointDef gd;
    gd.bodyA = ground;  // the gear takes its bodies from its joints: the wheel twice
    gd.bodyB = wheel;
    gd.joint1 = j1;
    gd.joint2 = j2;
    gd.ratio = 2;
    world.CreateJoint(&gd);

    Worldsnap writer(false);
    const std::string text = writer.writeToString(&world);
    // Index 2 is the gear, because the joints are written in creation order.
    const Json::Value written = parseJson(text)["joint"][2];
    ASSERT_EQ(written["type"].asString(), "gear");
    EXPECT_EQ(written["bodyA"], written["bodyB"]);

    Worldsnap reader(false);
    std::unique_ptr<b2World> back = readOk(reader, text);
    ASSERT_TRUE(back);
    // The shared body must not cause the reader to warn or to alter the gear.
    EXPECT_TRUE(reader.getReadWarnings().empty());
    ASSERT_EQ(back->GetJointCount(), 3);
    // The gear is created after both of its joints, so it must come last.
    const std::vector<b2Joint*> joints = jointsInCreationOrder(back.get());
    ASSERT_EQ(joints[2]->GetType(), e_gearJoint);
    auto* gear = static_cast<b2GearJoint*>(joints[2]);
    EXPECT_EQ(gear->GetJoint1()->GetType(), e_revoluteJoint);
    EXPECT_EQ(gear->GetJoint2()->GetType(), e_prismaticJoint);
    EXPECT_EQ(gear->GetBodyA(), gear->GetBodyB());
    EXPECT_EQ(gear->GetRatio(), 2.0f);

    // And again: nothing is lost on later round trips either.
    Worldsnap rewriter(false), rereader(false);
    // A second round trip must still give all three joints.
    std::unique_ptr<b2World> twice = readOk(rereader, rewriter.writeToString(back.get()));
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->GetJointCount(), 3);
}

TEST(RoundTrip, HexTextSurvivesReadAndWriteBitForBitInFileOrder) {
    Worldsnap original(false);
    std::unique_ptr<Showcase> s = makeShowcase(original);
    const std::string text1 = writeQuietly(original, s->world.get());

    // text1 comes from a world made in code; the library keeps polygon vertices in its own hull
    // order, so the first read may rotate them. From then on nothing changes.
    std::string texts[4] = {text1};
    std::unique_ptr<b2World> worlds[4];
    // Each step reads with its own Worldsnap, so the names and images it writes come only from the
    // text it read.
    Worldsnap snaps[4] = {Worldsnap(false), Worldsnap(false), Worldsnap(false), Worldsnap(false)};
    for (int i = 1; i < 4; ++i) {
        worlds[i] = readOk(snaps[i], texts[i - 1]);
        ASSERT_TRUE(worlds[i]);
        texts[i] = writeQuietly(snaps[i], worlds[i].get());
    }

    // Bodies, joints and images are written in the order they were made (read), so a read and
    // a write give the same text back, bit for bit, and the world made in code is written in
    // its creation order.
    EXPECT_EQ(bodyNames(parseJson(texts[1])), bodyNames(parseJson(text1)));
    EXPECT_EQ(texts[2], texts[1]);
    EXPECT_EQ(texts[3], texts[1]);

    // Against the world made in code: the motor joint is not stored; bodies, images and gravity
    // keep every value.
    const Json::Value expected = parseJson(text1);
    const Json::Value actual = parseJson(texts[2]);
    // The written array has one entry more than the reread one; the next test's reader skips that
    // entry with a warning.
    EXPECT_EQ(actual["joint"].size() + 1, expected["joint"].size());
    EXPECT_EQ(actual["image"], expected["image"]);
    EXPECT_EQ(actual["gravity"], expected["gravity"]);
    ASSERT_EQ(actual["body"].size(), expected["body"].size());
    // Each body's motion, mass data and type are compared as JSON values, so the written text of
    // each field must match exactly.
    for (Json::ArrayIndex i = 0; i < expected["body"].size(); ++i) {
        for (const char* key : {"position", "angle", "linearVelocity", "angularVelocity",
                                "massData-mass", "massData-center", "massData-I", "type"})
            EXPECT_EQ(actual["body"][i][key], expected["body"][i][key]) << i << " " << key;
    }
}

TEST(RoundTrip, EveryJointTypeComesBack) {
    Worldsnap original(false);
    std::unique_ptr<Showcase> s = makeShowcase(original);
    // One write is parsed for counting, and a second write of the same world is read back.
    const Json::Value written = parseJson(writeQuietly(original, s->world.get()));
    Worldsnap snap(false);
    std::unique_ptr<b2World> world = readOk(snap, writeQuietly(original, s->world.get()));
    // Exactly one warning, for the joint at array index 10.
    EXPECT_TRUE(snap.getReadWarnings().size() == 1u &&
                snap.getReadWarnings()[0] == "joint 10: no \"type\"; joint skipped");

    auto joint = [&](const char* name) {
        b2Joint* j = snap.getJointByName(name);
        EXPECT_NE(j, nullptr) << name;
        return j;
    };
    auto* hinge = static_cast<b2RevoluteJoint*>(joint("hinge"));
    EXPECT_EQ(hinge->GetLowerLimit(), -0.5f);
    EXPECT_EQ(hinge->GetUpperLimit(), 0.75f);
    EXPECT_TRUE(hinge->IsMotorEnabled());
    EXPECT_EQ(hinge->GetMaxMotorTorque(), 20.0f);
    auto* slider = static_cast<b2PrismaticJoint*>(joint("slider"));
    // The axis is compared with the in-code joint's axis rather than with a literal.
    EXPECT_EQ(slider->GetLocalAxisA(),
              static_cast<b2PrismaticJoint*>(original.getJointByName("slider"))->GetLocalAxisA());
    EXPECT_EQ(slider->GetMaxMotorForce(), 30.0f);
    auto* gear = static_cast<b2GearJoint*>(joint("gear"));
    EXPECT_EQ(gear->GetJoint1(), hinge);
    EXPECT_EQ(gear->GetJoint2(), slider);
    EXPECT_EQ(static_cast<b2WeldJoint*>(joint("weld"))->GetReferenceAngle(), 0.3f);
    EXPECT_EQ(joint("rod")->GetType(), e_distanceJoint);
    // Only the spring's stiffness gets a tolerance; every other joint value here is checked
    // exactly.
    EXPECT_NEAR(static_cast<b2DistanceJoint*>(joint("spring"))->GetStiffness(),
                static_cast<b2DistanceJoint*>(original.getJointByName("spring"))->GetStiffness(),
                1e-3);
    EXPECT_EQ(static_cast<b2DistanceJoint*>(joint("rope"))->GetMaxLength(), 3.0f);
    EXPECT_TRUE(joint("rope")->GetCollideConnected());
    EXPECT_EQ(static_cast<b2PulleyJoint*>(joint("pulley"))->GetRatio(), 1.5f);
    EXPECT_EQ(static_cast<b2MouseJoint*>(joint("mouse"))->GetTarget(), b2Vec2(7, 3));
    EXPECT_EQ(static_cast<b2WheelJoint*>(joint("wheelJoint"))->GetMotorSpeed(), 2.0f);
    EXPECT_EQ(static_cast<b2FrictionJoint*>(joint("friction"))->GetMaxTorque(), 2.0f);
    EXPECT_EQ(world->GetJointCount(), 11);

    // Every shape type, with names and filters.
    const b2Fixture* tyre = snap.getFixtureByName("tyre");
    ASSERT_NE(tyre, nullptr);
    EXPECT_EQ(tyre->GetFilterData().groupIndex, -3);
    EXPECT_EQ(tyre->GetRestitution(), 0.25f);
    EXPECT_EQ(snap.getFixtureByName("pen")->GetType(), b2Shape::e_chain);
    EXPECT_EQ(snap.getFixtureByName("floor")->GetType(), b2Shape::e_edge);
    EXPECT_EQ(snap.getBodyByName("box")->GetFixtureList()->GetType(), b2Shape::e_polygon);
    EXPECT_TRUE(snap.getBodyByName("box")->IsBullet());
    // The read world has as many bodies as the written "body" array.
    EXPECT_EQ(written["body"].size(), static_cast<unsigned>(world->GetBodyCount()));

    std::vector<WorldsnapImage*> images;
    // getAllImages fills the vector and returns how many images it added.
    ASSERT_EQ(snap.getAllImages(images), 1);
    EXPECT_EQ(images[0]->body, snap.getBodyByName("wheel"));
    EXPECT_EQ(images[0]->numIndices, 6);
    EXPECT_EQ(images[0]->opacity, 0.75f);
}

// Two boxes welded at a slant, the second turned by refAngle against the first.
std::unique_ptr<b2World> weldedPair(float refAngle) {
    auto world = std::make_unique<b2World>(b2Vec2(0, -10));
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    b2PolygonShape box;
    box.SetAsBox(1, 0.25f);
    b2Body* a = world->CreateBody(&bd);
    a->CreateFixture(&box, 1);
    bd.position.Set(2, 0);
    bd.angle = refAngle;
    b2Body* b = world->CreateBody(&bd);
    b->CreateFixture(&box, 1);
    b2WeldJointDef wd;
    // The anchor (1, 0) lies between the two body origins. Initialize records B's angle minus A's
    // as the reference angle, which is refAngle, since A is at angle 0.
    wd.Initialize(a, b, b2Vec2(1, 0));
    world->CreateJoint(&wd);
    return world;
}

TEST(RoundTrip, AWeldKeepsItsReferenceAngleInBothFloatModes) {
    const float refAngle = floatOfBits(0xbf860a92u);  // about -1.047, every bit significant
    // The reader is in hex mode both times, so it must take decimal text too.
    for (const bool decimal : {false, true}) {
        SCOPED_TRACE(decimal ? "decimal" : "hexadecimal");
        std::unique_ptr<b2World> original = weldedPair(refAngle);
        // This checks that the weld holds refAngle bit for bit before writing, so any later
        // difference comes from the text.
        ASSERT_EQ(bitsOf(static_cast<b2WeldJoint*>(original->GetJointList())->GetReferenceAngle()),
                  bitsOf(refAngle));
        Worldsnap writer(decimal), reader(false);
        std::unique_ptr<b2World> back = readOk(reader, writer.writeToString(original.get()));
        ASSERT_TRUE(back);
        ASSERT_EQ(back->GetJointCount(), 1);
        auto* weld = static_cast<b2WeldJoint*>(back->GetJointList());
        EXPECT_EQ(bitsOf(weld->GetReferenceAngle()), bitsOf(refAngle));

        // The pair falls as one piece, still at its angle.
        for (int i = 0; i < 30; ++i) back->Step(1.0f / 60, 8, 3);
        EXPECT_NEAR(weld->GetBodyB()->GetAngle() - weld->GetBodyA()->GetAngle(), refAngle, 1e-3);
    }
}

// A revolute joint's current speed is written for people reading the file; the reader takes the
// speed from the bodies' velocities, never from "jointSpeed".
TEST(RoundTrip, JointSpeedIsWrittenButNotRead) {
    b2World world(b2Vec2(0, 0));
    b2BodyDef bd;
    b2Body* ground = world.CreateBody(&bd);
    bd.type = b2_dynamicBody;
    // The ground is static and the hinge is at the wheel's centre, so the joint speed is the
    // wheel's 1.5 minus the ground's 0.
    bd.angularVelocity = 1.5f;
    bd.awake = true;
    b2Body* wheel = world.CreateBody(&bd);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    wheel->CreateFixture(&circle, 1);
    b2RevoluteJointDef rd;
    rd.Initialize(ground, wheel, b2Vec2(0, 0));
    world.CreateJoint(&rd);

    Worldsnap writer(false);
    // writeToValue gives the JSON tree directly, and jsonToFloat reads one named float from a
    // joint entry.
    Json::Value scene = writer.writeToValue(&world);
    ASSERT_EQ(scene["joint"][0]["type"].asString(), "revolute");
    EXPECT_EQ(writer.jsonToFloat("jointSpeed", scene["joint"][0]), 1.5f);

    // A stored speed that disagrees with the bodies changes nothing.
    Worldsnap reader(false);
    std::unique_ptr<b2World> asWritten(reader.readFromValue(scene));
    scene["joint"][0]["jointSpeed"] = 99;
    // The same reader reads the untouched value and then the edited one.
    std::unique_ptr<b2World> edited(reader.readFromValue(scene));
    ASSERT_TRUE(asWritten && edited);
    EXPECT_EQ(static_cast<b2RevoluteJoint*>(edited->GetJointList())->GetJointSpeed(), 1.5f);
    // Equal texts show that the 99 leaves no trace in the world.
    EXPECT_EQ(writer.writeToString(edited.get()), writer.writeToString(asWritten.get()));
}

TEST(RoundTrip, BodyFloatsKeepTheirBitsInHexMode) {
    b2World world(b2Vec2(0.1f, -9.8f));
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position.Set(floatOfBits(0x00000001u), 0.1f);  // a denormal
    bd.angle = -3.0e-39f;                             // another denormal
    bd.linearVelocity.Set(-0.0f, 123456.79f);         // every bit of a large speed
    bd.angularVelocity = 1.0f / 3.0f;
    world.CreateBody(&bd);

    Worldsnap writer(false);
    const std::string text = writer.writeToString(&world);
    Worldsnap reader(false);
    std::unique_ptr<b2World> back = readOk(reader, text);
    const b2Body* b = back->GetBodyList();
    EXPECT_EQ(bitsOf(b->GetPosition().x), 0x00000001u);
    EXPECT_EQ(bitsOf(b->GetPosition().y), bitsOf(0.1f));
    EXPECT_EQ(bitsOf(b->GetAngle()), bitsOf(-3.0e-39f));
    EXPECT_EQ(bitsOf(b->GetLinearVelocity().x), 0u);  // -0 comes back as +0
    EXPECT_EQ(bitsOf(b->GetLinearVelocity().y), bitsOf(123456.79f));
    EXPECT_EQ(bitsOf(b->GetAngularVelocity()), bitsOf(1.0f / 3.0f));
    EXPECT_EQ(bitsOf(back->GetGravity().x), bitsOf(0.1f));
}

TEST(RoundTrip, DecimalTextReadsBackToTheSameWorld) {
    // The showcase registers its names and image with hexSnap. decSnap is given the image and
    // three body names itself, so its decimal text carries them.
    Worldsnap hexSnap(false), decSnap(true);
    std::unique_ptr<Showcase> s = makeShowcase(hexSnap);
    decSnap.addImage(&s->image);
    for (const char* name : {"ground", "wheel", "box"})
        decSnap.setBodyName(hexSnap.getBodyByName(name), name);
    const std::string decimalText = writeQuietly(decSnap, s->world.get());
    Worldsnap reader(false);
    std::unique_ptr<b2World> back = readOk(reader, decimalText);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetBodyCount(), s->world->GetBodyCount());
    const b2Body* box = reader.getBodyByName("box");
    // Decimal text must carry enough digits for 0.1 and the box's mass to read back to the same
    // bits.
    EXPECT_EQ(bitsOf(box->GetAngularVelocity()), bitsOf(0.1f));
    EXPECT_EQ(bitsOf(box->GetMass()), bitsOf(hexSnap.getBodyByName("box")->GetMass()));
}

}  // namespace

namespace {

// Same as bodyNames, but for any array of named entries.
std::vector<std::string> namesOf(const Json::Value& entries) {
    std::vector<std::string> names;
    for (const Json::Value& entry : entries) names.push_back(entry["name"].asString());
    return names;
}

TEST(RoundTrip, ReadAndWriteKeepsTheFileOrderOfEverything) {
    // Two bodies share the name "first", and "second" has no type. Joints and images refer to
    // bodies by their index in the "body" array.
    const std::string text = R"({"body": [
        {"name": "first", "type": 2, "awake": true, "fixture": [
            {"name": "f1", "density": 1, "circle": {"radius": 1}},
            {"name": "f2", "density": 1, "circle": {"radius": 0.5, "center": {"x": 1, "y": 0}}}]},
        {"name": "second"}, {"name": "third", "type": 2}, {"name": "first"}],
      "joint": [
        {"name": "j1", "type": "revolute", "bodyA": 1, "bodyB": 0},
        {"name": "j2", "type": "distance", "bodyA": 1, "bodyB": 2, "length": 1},
        {"name": "j3", "type": "weld", "bodyA": 3, "bodyB": 2}],
      "image": [{"name": "i1", "body": 2}, {"name": "i2", "body": 0}, {"name": "i3", "body": 3}]})";
    Worldsnap reader(false);
    std::unique_ptr<b2World> world = readOk(reader, text);
    ASSERT_TRUE(world);
    const Json::Value written = parseJson(reader.writeToString(world.get()));
    EXPECT_EQ(namesOf(written["body"]),
              (std::vector<std::string>{"first", "second", "third", "first"}));
    EXPECT_EQ(namesOf(written["body"][0]["fixture"]), (std::vector<std::string>{"f1", "f2"}));
    EXPECT_EQ(namesOf(written["joint"]), (std::vector<std::string>{"j1", "j2", "j3"}));
    EXPECT_EQ(namesOf(written["image"]), (std::vector<std::string>{"i1", "i2", "i3"}));
    // Indices still name the same bodies.
    EXPECT_EQ(written["joint"][0]["bodyA"].asInt(), 1);
    EXPECT_EQ(written["joint"][2]["bodyA"].asInt(), 3);
    EXPECT_EQ(written["image"][0]["body"].asInt(), 2);

    // "The first body named first" is the same body after a round trip.
    Worldsnap again(false);
    std::unique_ptr<b2World> back = readOk(again, reader.writeToString(world.get()));
    ASSERT_TRUE(back);
    // getBodyByName gives the first match, the dynamic index-0 body, not the untyped fourth one.
    EXPECT_EQ(again.getBodyByName("first")->GetType(), b2_dynamicBody);
    // A second round trip gives the same text again.
    EXPECT_EQ(again.writeToString(back.get()), reader.writeToString(world.get()));
}

TEST(RoundTrip, BodiesMadeInCodeAreWrittenInCreationOrder) {
    b2World world(b2Vec2(0, -10));
    Worldsnap writer(false);
    b2BodyDef bd;
    // The library's body list puts the newest body first (c, b, a), yet the writer must give a, b,
    // c.
    for (const char* name : {"a", "b", "c"}) writer.setBodyName(world.CreateBody(&bd), name);
    EXPECT_EQ(namesOf(parseJson(writer.writeToString(&world))["body"]),
              (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
