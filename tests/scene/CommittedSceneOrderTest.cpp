// The demo's own scene through the registry: its four static targets come in the order of the
// file (the order the platform visits them), and its background pictures in render order with
// ties in file order, on every read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "SceneTestSupport.h"

namespace {

std::string CommittedScenePath() {
    return std::string(getenv("SKYRIG_SOURCE_DIR")) + "/assets/skyrig.json";
}

Json::Value CommittedSceneJson() {
    std::ifstream in(CommittedScenePath());
    std::stringstream text;
    text << in.rdbuf();
    return parseJson(text.str());
}

TEST(CommittedScene, TargetsComeInFileOrderOnEveryRead) {
    const Json::Value scene = CommittedSceneJson();
    Worldsnap decoder(false);
    std::vector<b2Vec2> inFile;
    for (const Json::Value& body : scene["body"])
        if (body["name"].asString() == "target")
            inFile.push_back(decoder.jsonToVec("position", body));
    ASSERT_EQ(inFile.size(), 4u);

    // Several reads, with other allocations in between, so that addresses vary.
    std::vector<std::unique_ptr<b2World>> worlds;
    std::vector<std::unique_ptr<char[]>> clutter;
    for (int read = 0; read < 6; ++read) {
        Worldsnap snap(false);
        std::string error;
        worlds.emplace_back(snap.readFromFile(CommittedScenePath().c_str(), error));
        ASSERT_TRUE(worlds.back()) << error;
        std::vector<b2Body*> targets;
        ASSERT_EQ(snap.getBodiesByName("target", targets), 4);
        for (size_t i = 0; i < targets.size(); ++i) {
            EXPECT_EQ(targets[i]->GetPosition(), inFile[i]) << "read " << read << " target " << i;
        }
        EXPECT_EQ(snap.getBodyByName("target"), targets.front());
        clutter.emplace_back(new char[1000 + 997 * read]);
    }
}

TEST(CommittedScene, BackgroundsComeInRenderOrderThenFileOrder) {
    const Json::Value scene = CommittedSceneJson();
    std::vector<std::string> expected;  // files of the backgrounds, stable-sorted by order
    {
        Worldsnap decoder(false);
        std::vector<std::pair<float, std::string>> backgrounds;
        for (const Json::Value& image : scene["image"])
            if (image["name"].asString() == "background")
                backgrounds.emplace_back(decoder.jsonToFloat("renderOrder", image),
                                         image["file"].asString());
        std::stable_sort(backgrounds.begin(), backgrounds.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : backgrounds) expected.push_back(entry.second);
    }
    ASSERT_GT(expected.size(), 30u);

    Worldsnap snap(false);
    std::string error;
    std::unique_ptr<b2World> world(snap.readFromFile(CommittedScenePath().c_str(), error));
    ASSERT_TRUE(world) << error;
    std::vector<WorldsnapImage*> all;
    snap.getAllImages(all);
    std::vector<std::string> files;
    for (const WorldsnapImage* image : all)
        if (image->name == "background") files.push_back(image->file);
    EXPECT_EQ(files, expected);
    EXPECT_EQ(files.front(), "sky.bmp");
}

}  // namespace
