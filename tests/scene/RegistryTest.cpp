/*
 * Checks the name registry of Worldsnap: setting and finding names of bodies, fixtures, joints and
 * images, the order in which objects sharing a name come back, how getAllImages fills and sorts
 * its list, who owns image records, and index lookups after a read and outside a write. The
 * Registry fixture gives every test a world with downward gravity and its own Worldsnap; bodies
 * from makeBody belong to that world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SceneTestSupport.h"

namespace {

class Registry : public ::testing::Test {
protected:
    // A default body definition, so each body is static at the origin.
    b2Body* makeBody() {
        b2BodyDef bd;
        return world.CreateBody(&bd);
    }
    b2World world{b2Vec2(0, -10)};
    Worldsnap snap{false};
};

TEST_F(Registry, ByNameFollowsTheOrderOfNamingNotAddresses) {
    // Bodies made in one order and named in another: the names' order wins, whatever the
    // addresses are.
    std::vector<b2Body*> bodies;
    for (int i = 0; i < 12; ++i) bodies.push_back(makeBody());
    // A reordering of 0 to 11; indexes not divisible by 3 are named "target", and targets records
    // them in naming order, starting with 7.
    const int namingOrder[] = {7, 2, 11, 0, 5, 9, 1, 4, 10, 3, 8, 6};
    std::vector<b2Body*> targets;
    for (int index : namingOrder) {
        const bool isTarget = index % 3 != 0;
        snap.setBodyName(bodies[index], isTarget ? "target" : "other");
        if (isTarget) targets.push_back(bodies[index]);
    }
    EXPECT_EQ(snap.getBodyByName("target"), targets.front());

    // getBodiesByName appends without clearing: the three entries stay and the eight targets
    // follow, giving 11.
    std::vector<b2Body*> list = {bodies[0], bodies[0], bodies[0]};
    EXPECT_EQ(snap.getBodiesByName("target", list), 3 + static_cast<int>(targets.size()));
    EXPECT_EQ(std::vector<b2Body*>(list.begin() + 3, list.end()), targets);
    EXPECT_EQ(snap.getBodyByName("Target"), nullptr);  // no case folding

    // Renaming keeps an object's place; a name given later to another object comes after it.
    snap.setBodyName(targets.front(), "other");
    snap.setBodyName(targets.front(), "target");
    EXPECT_EQ(snap.getBodyByName("target"), targets.front());
}

TEST_F(Registry, ReadObjectsSharingANameComeInFileOrder) {
    // Many bodies, fixtures and images share names; every list follows the file.
    std::string bodiesJson, imagesJson;
    // Entry i is named by parity, sits at x = i, has density i + 1, render order i % 3 and file
    // f<i>.bmp.
    for (int i = 0; i < 30; ++i) {
        const std::string name = i % 2 ? "odd" : "even";
        bodiesJson += std::string(i ? "," : "") + R"({"type": 2, "name": ")" + name +
                      R"(", "position": {"x": )" + std::to_string(i) +
                      R"(, "y": 0}, "fixture": [{"name": ")" + name + R"(", "density": )" +
                      std::to_string(i + 1) + R"(, "circle": {"center": 0, "radius": 0.5}}]})";
        imagesJson += std::string(i ? "," : "") + R"({"name": ")" + name + R"(", "renderOrder": )" +
                      std::to_string(i % 3) + R"(, "file": "f)" + std::to_string(i) + R"(.bmp"})";
    }
    std::unique_ptr<b2World> read(
        readOk(snap, "{\"body\": [" + bodiesJson + "], \"image\": [" + imagesJson + "]}"));

    std::vector<b2Body*> odd;
    ASSERT_EQ(snap.getBodiesByName("odd", odd), 15);
    // The k-th "odd" body is entry 2k + 1, so its x is 2k + 1.
    for (int k = 0; k < 15; ++k) EXPECT_EQ(odd[k]->GetPosition().x, 2.0f * k + 1.0f);
    EXPECT_EQ(snap.getBodyByName("even")->GetPosition().x, 0.0f);

    std::vector<b2Fixture*> fixtures;
    ASSERT_EQ(snap.getFixturesByName("even", fixtures), 15);
    // The k-th "even" fixture is entry 2k, whose density is 2k + 1.
    for (int k = 0; k < 15; ++k) EXPECT_EQ(fixtures[k]->GetDensity(), 2.0f * k + 1.0f);

    std::vector<WorldsnapImage*> images;
    ASSERT_EQ(snap.getImagesByName("odd", images), 15);
    for (int k = 0; k < 15; ++k)
        EXPECT_EQ(images[k]->file, "f" + std::to_string(2 * k + 1) + ".bmp");

    // All images by render order, ties in file order.
    std::vector<WorldsnapImage*> all;
    ASSERT_EQ(snap.getAllImages(all), 30);
    std::vector<std::string> files;
    for (const WorldsnapImage* image : all) files.push_back(image->file);
    std::vector<std::string> expected;
    for (int order = 0; order < 3; ++order)
        for (int i = 0; i < 30; ++i)
            if (i % 3 == order) expected.push_back("f" + std::to_string(i) + ".bmp");
    EXPECT_EQ(files, expected);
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

    // An unnamed body reports the empty name, yet looking up "" finds nothing until a body is
    // given the empty name.
    EXPECT_EQ(snap.getBodyName(body), "");
    EXPECT_EQ(snap.getBodyByName(""), nullptr);
    snap.setFixtureName(fixture, "wheel");
    snap.setJointName(joint, "first");
    // Naming a joint again replaces its first name, which then finds nothing.
    snap.setJointName(joint, "second");
    // The image is a local record; the registry only points at it.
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
    // getAllImages keeps what the list already holds, adds the read images and sorts the whole
    // list by render order.
    std::unique_ptr<b2World> read(readOk(snap, R"({"image": [
        {"name": "two", "renderOrder": 2}, {"name": "one", "renderOrder": 1}]})"));
    WorldsnapImage mine;
    mine.renderOrder = 1;
    std::vector<WorldsnapImage*> list = {&mine};
    ASSERT_EQ(snap.getAllImages(list), 3);
    // Equal orders keep their places: the read image first, then the caller's.
    EXPECT_EQ(list[0]->name, "one");
    EXPECT_EQ(list[1], &mine);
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
        // Every third record, 14 of the 40, has a NaN render order; the rest count down from 40.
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

// An added image can be found by name but is not listed by getAllImages, and destroying the
// Worldsnap does not delete it.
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
    // clear forgets names and read images without deleting the records the caller holds.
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
    // Index 2 is past the two bodies read, and the largest unsigned value finds nothing either.
    EXPECT_EQ(snap.lookupBodyFromIndex(2), nullptr);
    EXPECT_EQ(snap.lookupBodyFromIndex(0xFFFFFFFFu), nullptr);
    snap.writeToString(read.get());
    // Outside a write, even a body just written has no index, and a null joint gives -1 as well.
    EXPECT_EQ(snap.lookupBodyIndex(second), -1);
    EXPECT_EQ(snap.lookupJointIndex(nullptr), -1);
}

}  // namespace
