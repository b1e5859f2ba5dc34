/*
 * Checks what Worldsnap writes for worlds built by hand or by makeShowcase: which keys appear,
 * what JSON type each value takes, and values decoded again with a reader's jsonToFloat and
 * jsonToVec. Writing the showcase prints a notice for a joint type the writer does not store, so
 * those tests capture standard output around the write. keysOf compares member sets without regard
 * to order, and jointNamed finds a showcase joint by its name.
 */
#include <gtest/gtest.h>

#include <set>

#include "SceneTestSupport.h"
#include "ShowcaseWorld.h"

namespace {

std::set<std::string> keysOf(const Json::Value& v) {
    // getMemberNames gives a vector; a set makes the comparison ignore order.
    const auto names = v.getMemberNames();
    return std::set<std::string>(names.begin(), names.end());
}

// The showcase joint entry with the given name.
const Json::Value& jointNamed(const Json::Value& scene, const std::string& name) {
    // A linear scan over the joint array, matching the "name" member.
    for (const Json::Value& j : scene["joint"])
        if (j["name"].asString() == name) return j;
    // After recording a failure, a static null value is returned, so the caller still gets a valid
    // reference. Lookups on it give null values, so later checks fail instead of reading freed
    // memory.
    static const Json::Value kNull;
    ADD_FAILURE() << "no joint " << name;
    return kNull;
}

TEST(Writer, EmptyWorldHasGravityAndTheFiveFlagsOnly) {
    b2World world(b2Vec2(0, 0));
    Worldsnap snap(false);
    const Json::Value v = snap.writeToValue(&world);
    EXPECT_EQ(keysOf(v),
              (std::set<std::string>{"gravity", "allowSleep", "autoClearForces", "warmStarting",
                                     "continuousPhysics", "subStepping"}));
    // A zero vector is written as the single integer 0, not as an object.
    EXPECT_EQ(v["gravity"], Json::Value(0));
    EXPECT_TRUE(v["allowSleep"].asBool());  // the library's defaults as they are
}

TEST(Writer, NullWorld) {
    Worldsnap snap(false);
    // A null world gives a null value, an empty string and a false result.
    EXPECT_TRUE(snap.writeToValue(nullptr).isNull());
    EXPECT_EQ(snap.writeToString(nullptr), "");
    EXPECT_FALSE(snap.writeToFile(nullptr, "unused.json"));
    b2World world(b2Vec2(0, 0));
    // A null file name fails as well, even with a real world.
    EXPECT_FALSE(snap.writeToFile(&world, nullptr));
}

TEST(Writer, BodyAtRestAtTheOriginUsesIntegersInBothModes) {
    for (bool decimal : {false, true}) {
        b2World world(b2Vec2(0, -10));
        b2BodyDef bd;
        world.CreateBody(&bd);
        Worldsnap snap(decimal);
        const Json::Value body = snap.writeToValue(&world)["body"][0];
        // Zero position and velocity collapse to the integer 0 in either mode.
        EXPECT_EQ(body["position"], Json::Value(0));
        EXPECT_EQ(body["linearVelocity"], Json::Value(0));
        // Zero scalars are written as integers even in decimal mode.
        EXPECT_EQ(body["angle"].type(), Json::intValue);
        EXPECT_EQ(body["angularVelocity"].type(), Json::intValue);
        // A static body has no mass, and the body's other defaults are left out.
        EXPECT_EQ(keysOf(body), (std::set<std::string>{"type", "position", "angle",
                                                       "linearVelocity", "angularVelocity"}));
    }
}

TEST(Writer, BodyTypeCarriesItsComment) {
    Worldsnap snap(false);
    b2World world(b2Vec2(0, 0));
    b2BodyDef bd;
    bd.type = b2_kinematicBody;
    world.CreateBody(&bd);
    const std::string text = snap.writeToString(&world);
    // The writer puts the type's comment on the same line, right after the value.
    EXPECT_NE(text.find("\"type\" : 1 //kinematic\n"), std::string::npos) << text;
}

TEST(Writer, SleepingDynamicBodyHasNoAwakeKey) {
    b2World world(b2Vec2(0, 0));
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.awake = false;
    world.CreateBody(&bd);
    Worldsnap snap(false);
    const Json::Value body = snap.writeToValue(&world)["body"][0];
    // The body sleeps, so no "awake" key is written.
    EXPECT_FALSE(body.isMember("awake"));
    // allowSleep is left at its default, so it is not written either.
    EXPECT_TRUE(body.isMember("allowSleep") == false && body["type"].asInt() == 2);
}

TEST(Writer, GearJointsComeLastAndReferToTheirJointsPositions) {
    Worldsnap snap(false);
    std::unique_ptr<Showcase> s = makeShowcase(snap);
    testing::internal::CaptureStdout();
    const Json::Value v = snap.writeToValue(s->world.get());
    testing::internal::GetCapturedStdout();
    const Json::Value& joints = v["joint"];
    // Twelve joints in the showcase.
    ASSERT_EQ(joints.size(), 12u);
    // The gear is the last entry, at index 11.
    const Json::Value& gear = joints[11];
    EXPECT_EQ(gear["type"].asString(), "gear");
    // joint1 and joint2 are positions in the written joint array; they lead to the hinge and the
    // slider.
    EXPECT_EQ(joints[gear["joint1"].asUInt()]["name"].asString(), "hinge");
    EXPECT_EQ(joints[gear["joint2"].asUInt()]["name"].asString(), "slider");
    EXPECT_EQ(gear["ratio"].type(), Json::realValue);  // a plain number even in hex mode
    EXPECT_FLOAT_EQ(gear["ratio"].asFloat(), 0.1f);
}

TEST(Writer, MotorJointIsReportedAndWrittenWithCommonKeysOnly) {
    Worldsnap snap(false);
    std::unique_ptr<Showcase> s = makeShowcase(snap);
    testing::internal::CaptureStdout();
    const Json::Value v = snap.writeToValue(s->world.get());
    // The notice is compared exactly, so nothing else may be printed during the write.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Unknown joint type not stored in snapshot : 11\n");
    // Joints come in creation order, gears last: the motor joint, made last, is just before the
    // gear.
    const Json::Value& motor = v["joint"][v["joint"].size() - 2];
    // Only the two body indices are written for this joint.
    EXPECT_EQ(keysOf(motor), (std::set<std::string>{"bodyA", "bodyB"}));
}

TEST(Writer, ClosedChainIsAChainRepeatingItsFirstVertex) {
    Worldsnap snap(false);
    std::unique_ptr<Showcase> s = makeShowcase(snap);
    testing::internal::CaptureStdout();
    const Json::Value v = snap.writeToValue(s->world.get());
    testing::internal::GetCapturedStdout();
    const Json::Value* pen = nullptr;
    for (const Json::Value& body : v["body"])
        for (const Json::Value& f : body["fixture"])
            if (f["name"].asString() == "pen") pen = &f;
    ASSERT_NE(pen, nullptr);
    const Json::Value& chain = (*pen)["chain"];
    // The closed chain is written with five x entries, the fifth equal to the first.
    ASSERT_EQ(chain["vertices"]["x"].size(), 5u);
    EXPECT_EQ(chain["vertices"]["x"][4], chain["vertices"]["x"][0]);
    EXPECT_EQ(chain["vertices"]["y"][4], chain["vertices"]["y"][0]);
    // A closed chain has both ghost vertices set.
    EXPECT_TRUE(chain["hasPrevVertex"].asBool());
    EXPECT_TRUE(chain["hasNextVertex"].asBool());
    EXPECT_TRUE(chain.isMember("prevVertex"));
}

TEST(Writer, JointsMapBackFromThisLibrary) {
    Worldsnap snap(false);
    std::unique_ptr<Showcase> s = makeShowcase(snap);
    testing::internal::CaptureStdout();
    const Json::Value v = snap.writeToValue(s->world.get());
    testing::internal::GetCapturedStdout();

    const Json::Value& rod = jointNamed(v, "rod");
    EXPECT_EQ(rod["type"].asString(), "distance");
    // A rigid rod is written with frequency and dampingRatio as the integer 0.
    EXPECT_EQ(rod["frequency"], Json::Value(0));
    EXPECT_EQ(rod["dampingRatio"], Json::Value(0));

    // A second reader is used only for its conversion helpers, so values are decoded as a read of
    // the file would decode them.
    Worldsnap reader(false);
    const Json::Value& spring = jointNamed(v, "spring");
    EXPECT_EQ(spring["type"].asString(), "distance");
    // The spring values are compared with a tolerance, since the library holds stiffness and
    // damping and the written frequency and ratio are worked out from them.
    EXPECT_NEAR(reader.jsonToFloat("frequency", spring), 2.0f, 1e-5);
    EXPECT_NEAR(reader.jsonToFloat("dampingRatio", spring), 0.5f, 1e-5);

    const Json::Value& rope = jointNamed(v, "rope");
    EXPECT_EQ(rope["type"].asString(), "rope");
    // The exact comparisons here and at 744 hold because 3.0 and 1.5 are exact in float.
    EXPECT_EQ(reader.jsonToFloat("maxLength", rope), 3.0f);
    EXPECT_TRUE(rope["collideConnected"].asBool());

    const Json::Value& wheel = jointNamed(v, "wheelJoint");
    EXPECT_NEAR(reader.jsonToFloat("springFrequency", wheel), 3.0f, 1e-5);
    EXPECT_NEAR(reader.jsonToFloat("springDampingRatio", wheel), 0.4f, 1e-5);

    const Json::Value& mouse = jointNamed(v, "mouse");
    EXPECT_EQ(reader.jsonToVec("target", mouse), b2Vec2(7, 3));
    const b2Vec2 anchor = reader.jsonToVec("anchorB", mouse);  // a world point
    EXPECT_NEAR(anchor.x, 6.25f, 1e-5);
    EXPECT_NEAR(anchor.y, 2.25f, 1e-5);
    EXPECT_NEAR(reader.jsonToFloat("frequency", mouse), 5.0f, 1e-4);
    EXPECT_NEAR(reader.jsonToFloat("dampingRatio", mouse), 0.7f, 1e-5);

    EXPECT_FLOAT_EQ(reader.jsonToFloat("refAngle", jointNamed(v, "weld")), 0.3f);
    const Json::Value& pulley = jointNamed(v, "pulley");
    EXPECT_FLOAT_EQ(reader.jsonToFloat("lengthA", pulley), 6.0f);
    EXPECT_EQ(reader.jsonToFloat("ratio", pulley), 1.5f);
}

TEST(Writer, EdgesWriteGhostVerticesOnlyWhenOneSided) {
    Worldsnap snap(false);
    std::unique_ptr<Showcase> s = makeShowcase(snap);
    testing::internal::CaptureStdout();
    const Json::Value v = snap.writeToValue(s->world.get());
    testing::internal::GetCapturedStdout();
    int oneSided = 0, twoSided = 0;
    for (const Json::Value& body : v["body"]) {
        for (const Json::Value& f : body["fixture"]) {
            if (!f.isMember("edge")) continue;
            const Json::Value& e = f["edge"];
            // Only one-sided edges carry hasVertex0, together with both ghost vertices.
            if (e.isMember("hasVertex0")) {
                ++oneSided;
                EXPECT_TRUE(e["hasVertex3"].asBool());
                EXPECT_TRUE(e.isMember("vertex0") && e.isMember("vertex3"));
            } else {
                ++twoSided;
                // A two-sided edge has just its two vertices.
                EXPECT_EQ(keysOf(e), (std::set<std::string>{"vertex1", "vertex2"}));
            }
        }
    }
    // The showcase holds exactly one edge of each kind.
    EXPECT_EQ(oneSided, 1);
    EXPECT_EQ(twoSided, 1);
}

TEST(Writer, WritingTwiceGivesTheSameTextAndLeavesNoIndices) {
    Worldsnap snap(false);
    std::unique_ptr<Showcase> s = makeShowcase(snap);
    testing::internal::CaptureStdout();
    const std::string first = snap.writeToString(s->world.get());
    // After a write, lookupBodyIndex gives -1 for a body of the written world, so the indices used
    // while writing were cleared.
    EXPECT_EQ(snap.lookupBodyIndex(snap.getBodyByName("wheel")), -1);
    const std::string second = snap.writeToString(s->world.get());
    testing::internal::GetCapturedStdout();
    // A second write gives the same text byte for byte.
    EXPECT_EQ(first, second);
}

TEST(Writer, ImageOfABodyOutsideTheWorldHasBodyMinusOne) {
    b2World world(b2Vec2(0, 0)), elsewhere(b2Vec2(0, 0));
    b2BodyDef bd;
    world.CreateBody(&bd);
    WorldsnapImage image;
    // The image's body belongs to another world, so it is not among the written bodies.
    image.body = elsewhere.CreateBody(&bd);
    image.name = "stray";
    Worldsnap snap(false);
    snap.addImage(&image);
    const Json::Value v = snap.writeToValue(&world);
    ASSERT_EQ(v["image"].size(), 1u);
    // A body not found in the written world is written as -1, and the image is still written.
    EXPECT_EQ(v["image"][0]["body"], Json::Value(-1));
    EXPECT_EQ(v["image"][0]["name"].asString(), "stray");
    // An image added with no settings is written with scale 1 and filter 1.
    EXPECT_EQ(v["image"][0]["scale"], Json::Value(1));
    EXPECT_EQ(v["image"][0]["filter"], Json::Value(1));
    EXPECT_FALSE(v["image"][0].isMember("glVertexPointer"));  // no mesh
}

TEST(Writer, DecimalImageMeshUsesRealsEvenForZero) {
    b2World world(b2Vec2(0, 0));
    WorldsnapImage image;
    image.updateUVs(1);
    Worldsnap snap(true);
    snap.addImage(&image);
    const Json::Value v = snap.writeToValue(&world)["image"][0];
    // In decimal mode a zero texture coordinate is still written as a real.
    EXPECT_EQ(v["glTexCoordPointer"][0].type(), Json::realValue);
    EXPECT_EQ(v["glDrawElements"][2].asUInt(), 2u);
    // updateUVs(1) gives eight vertex coordinates, and the third draw index is 2.
    EXPECT_EQ(v["glVertexPointer"].size(), 8u);
}

}  // namespace
