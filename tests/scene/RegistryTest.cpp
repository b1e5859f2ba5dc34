#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SceneTestSupport.h"

namespace {

class Registry : public ::testing::Test {
protected:
    b2Body* makeBody() {
        b2BodyDef bd;
        return world.CreateBody(&bd);
    }
    b2World world{b2Vec2(0, -10)};
    Worldsnap snap{false};
};

TEST_F(Registry, ByNameFindsTheLowestAddressAndListsAppendInAddressOrder) {
    b2Body* a = makeBody();
    b2Body* b = makeBody();
    b2Body* c = makeBody();
    snap.setBodyName(a, "target");
    snap.setBodyName(b, "other");
    snap.setBodyName(c, "target");
    EXPECT_EQ(snap.getBodyByName("target"), std::min(a, c, std::less<b2Body*>()));

    std::vector<b2Body*> list = {b, b, b};
    EXPECT_EQ(snap.getBodiesByName("target", list), 5);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_TRUE(std::less<b2Body*>()(list[3], list[4]));
    EXPECT_EQ(snap.getBodyByName("Target"), nullptr);  // no case folding
}

TEST_F(Registry, NamesOfEveryKind) {
    b2Body* body = makeBody();
    b2CircleShape circle;
    circle.m_radius = 1;
    b2Fixture* fixture = body->CreateFixture(&circle, 1);
    b2Body* other = makeBody();
    b2WeldJointDef wd;
    wd.bodyA = body;
    wd.bodyB = other;
    b2Joint* joint = world.CreateJoint(&wd);
    WorldsnapImage image;

    EXPECT_EQ(snap.getBodyName(body), "");
    EXPECT_EQ(snap.getBodyByName(""), nullptr);
    snap.setFixtureName(fixture, "wheel");
    snap.setJointName(joint, "first");
    snap.setJointName(joint, "second");
    snap.setImageName(&image, "sky");
    EXPECT_EQ(snap.getFixtureByName("wheel"), fixture);
    EXPECT_EQ(snap.getJointName(joint), "second");
    EXPECT_EQ(snap.getJointByName("first"), nullptr);
    EXPECT_EQ(snap.getImageByName("sky"), &image);
    snap.setBodyName(body, "");
    EXPECT_EQ(snap.getBodyByName(""), body);  // an empty name is a name

    std::vector<b2Fixture*> fixtures;
    std::vector<b2Joint*> joints;
    std::vector<WorldsnapImage*> images;
    EXPECT_EQ(snap.getFixturesByName("wheel", fixtures), 1);
    EXPECT_EQ(snap.getJointsByName("second", joints), 1);
    EXPECT_EQ(snap.getImagesByName("sky", images), 1);
}

TEST_F(Registry, AllImagesPutsReadImagesFirstAndSortsByRenderOrder) {
    std::unique_ptr<b2World> read(readOk(snap, R"({"image": [
        {"name": "two", "renderOrder": 2}, {"name": "one", "renderOrder": 1}]})"));
    WorldsnapImage mine;
    mine.renderOrder = 1;
    std::vector<WorldsnapImage*> list = {&mine};
    ASSERT_EQ(snap.getAllImages(list), 3);
    EXPECT_EQ(list[0]->renderOrder, 1.0f);
    EXPECT_EQ(list[1]->renderOrder, 1.0f);
    EXPECT_EQ(list[2]->name, "two");
    // Called again with the same list: every record twice, sorted together.
    ASSERT_EQ(snap.getAllImages(list), 5);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), WorldsnapImage_renderOrder_ascending));
    EXPECT_EQ(std::count(list.begin(), list.end(), &mine), 1);
}

TEST_F(Registry, NaNRenderOrdersGoLastInsteadOfBreakingTheSort) {
    std::vector<WorldsnapImage> records(40);
    std::vector<WorldsnapImage*> list;
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].renderOrder = (i % 3 == 0) ? std::nanf("") : static_cast<float>(40 - i);
        list.push_back(&records[i]);
    }
    ASSERT_EQ(snap.getAllImages(list), 40);
    const auto firstNaN = std::find_if(list.begin(), list.end(), [](const WorldsnapImage* r) {
        return std::isnan(r->renderOrder);
    });
    EXPECT_TRUE(std::is_sorted(list.begin(), firstNaN, WorldsnapImage_renderOrder_ascending));
    EXPECT_TRUE(std::all_of(firstNaN, list.end(),
                            [](const WorldsnapImage* r) { return std::isnan(r->renderOrder); }));
    EXPECT_EQ(list.end() - firstNaN, 14);
}

TEST_F(Registry, AddedImagesAreFoundButNotOwnedOrListed) {
    auto* image = new WorldsnapImage();
    image->name = "added";
    {
        Worldsnap local(false);
        local.addImage(image);
        EXPECT_EQ(local.getImageByName("added"), image);
        std::vector<WorldsnapImage*> list;
        EXPECT_EQ(local.getAllImages(list), 0);
    }
    EXPECT_EQ(image->name, "added");  // still alive after the Worldsnap is gone
    delete image;
}

TEST_F(Registry, ClearReleasesReadImagesToTheirHolders) {
    std::unique_ptr<b2World> read(
        readOk(snap, R"({"image": [{"name": "kept", "file": "k.bmp"}]})"));
    std::vector<WorldsnapImage*> held;
    ASSERT_EQ(snap.getAllImages(held), 1);
    snap.clear();
    std::vector<WorldsnapImage*> after;
    EXPECT_EQ(snap.getAllImages(after), 0);
    EXPECT_EQ(snap.getImageByName("kept"), nullptr);
    EXPECT_EQ(held[0]->file, "k.bmp");  // usable by whoever holds it
    delete held[0];
}

TEST_F(Registry, IndexLookupsOutsideAWriteFindNothing) {
    std::unique_ptr<b2World> read(readOk(snap, R"({"body": [{"type": 0}, {"type": 2}]})"));
    b2Body* second = snap.lookupBodyFromIndex(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetType(), b2_dynamicBody);
    EXPECT_EQ(snap.lookupBodyFromIndex(2), nullptr);
    EXPECT_EQ(snap.lookupBodyFromIndex(0xFFFFFFFFu), nullptr);
    snap.writeToString(read.get());
    EXPECT_EQ(snap.lookupBodyIndex(second), -1);
    EXPECT_EQ(snap.lookupJointIndex(nullptr), -1);
}

}  // namespace
