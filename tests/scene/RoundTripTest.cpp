#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "ShowcaseWorld.h"

namespace {

std::string writeQuietly(Worldsnap& snap, b2World* world) {
    testing::internal::CaptureStdout();  // the motor joint's notice
    const std::string text = snap.writeToString(world);
    testing::internal::GetCapturedStdout();
    return text;
}

std::vector<std::string> bodyNames(const Json::Value& scene) {
    std::vector<std::string> names;
    for (const Json::Value& b : scene["body"]) names.push_back(b["name"].asString());
    return names;
}

TEST(RoundTrip, HexTextSurvivesReadAndWriteBitForBitAndEachWriteReversesTheLists) {
    Worldsnap original(false);
    std::unique_ptr<Showcase> s = makeShowcase(original);
    const std::string text1 = writeQuietly(original, s->world.get());

    // text1 comes from a world made in code; the library keeps polygon vertices in its own hull
    // order, so the first read may rotate them. From then on nothing changes.
    std::string texts[4] = {text1};
    std::unique_ptr<b2World> worlds[4];
    Worldsnap snaps[4] = {Worldsnap(false), Worldsnap(false), Worldsnap(false), Worldsnap(false)};
    for (int i = 1; i < 4; ++i) {
        worlds[i] = readOk(snaps[i], texts[i - 1]);
        ASSERT_TRUE(worlds[i]);
        texts[i] = writeQuietly(snaps[i], worlds[i].get());
    }

    // Written lists follow the world's newest-first order, so reading then writing reverses them.
    std::vector<std::string> names1 = bodyNames(parseJson(texts[1]));
    std::reverse(names1.begin(), names1.end());
    EXPECT_EQ(bodyNames(parseJson(texts[2])), names1);
    EXPECT_NE(texts[1], texts[2]);
    // Two reversals give the same text back, bit for bit.
    EXPECT_EQ(texts[3], texts[1]);

    // Against the world made in code: the motor joint is not stored; bodies, images and gravity
    // keep every value.
    const Json::Value expected = parseJson(text1);
    const Json::Value actual = parseJson(texts[2]);
    EXPECT_EQ(actual["joint"].size() + 1, expected["joint"].size());
    EXPECT_EQ(actual["image"], expected["image"]);
    EXPECT_EQ(actual["gravity"], expected["gravity"]);
    ASSERT_EQ(actual["body"].size(), expected["body"].size());
    for (Json::ArrayIndex i = 0; i < expected["body"].size(); ++i) {
        for (const char* key : {"position", "angle", "linearVelocity", "angularVelocity",
                                "massData-mass", "massData-center", "massData-I", "type"})
            EXPECT_EQ(actual["body"][i][key], expected["body"][i][key]) << i << " " << key;
    }
}

TEST(RoundTrip, EveryJointTypeComesBack) {
    Worldsnap original(false);
    std::unique_ptr<Showcase> s = makeShowcase(original);
    const Json::Value written = parseJson(writeQuietly(original, s->world.get()));
    Worldsnap snap(false);
    std::unique_ptr<b2World> world = readOk(snap, writeQuietly(original, s->world.get()));
    EXPECT_TRUE(snap.getReadWarnings().size() == 1u &&
                snap.getReadWarnings()[0] == "joint 0: no \"type\"; joint skipped");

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
    EXPECT_EQ(slider->GetLocalAxisA(),
              static_cast<b2PrismaticJoint*>(original.getJointByName("slider"))->GetLocalAxisA());
    EXPECT_EQ(slider->GetMaxMotorForce(), 30.0f);
    auto* gear = static_cast<b2GearJoint*>(joint("gear"));
    EXPECT_EQ(gear->GetJoint1(), hinge);
    EXPECT_EQ(gear->GetJoint2(), slider);
    EXPECT_EQ(static_cast<b2WeldJoint*>(joint("weld"))->GetReferenceAngle(), 0.0f);
    EXPECT_EQ(joint("rod")->GetType(), e_distanceJoint);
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
    EXPECT_EQ(written["body"].size(), static_cast<unsigned>(world->GetBodyCount()));

    std::vector<WorldsnapImage*> images;
    ASSERT_EQ(snap.getAllImages(images), 1);
    EXPECT_EQ(images[0]->body, snap.getBodyByName("wheel"));
    EXPECT_EQ(images[0]->numIndices, 6);
    EXPECT_EQ(images[0]->opacity, 0.75f);
}

TEST(RoundTrip, BodyFloatsKeepTheirBitsInHexMode) {
    b2World world(b2Vec2(0.1f, -9.8f));
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position.Set(floatOfBits(0x00000001u), 0.1f);  // a denormal
    bd.angle = -3.0e-39f;                             // another denormal
    bd.linearVelocity.Set(-0.0f, 1e30f);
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
    EXPECT_EQ(bitsOf(b->GetLinearVelocity().y), bitsOf(1e30f));
    EXPECT_EQ(bitsOf(b->GetAngularVelocity()), bitsOf(1.0f / 3.0f));
    EXPECT_EQ(bitsOf(back->GetGravity().x), bitsOf(0.1f));
}

TEST(RoundTrip, DecimalTextReadsBackToTheSameWorld) {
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
    EXPECT_EQ(bitsOf(box->GetAngularVelocity()), bitsOf(0.1f));
    EXPECT_EQ(bitsOf(box->GetMass()), bitsOf(hexSnap.getBodyByName("box")->GetMass()));
}

}  // namespace
