// Reading a scene file stops at a bound on its size: an endless input or a huge file is
// refused with a message instead of growing until memory runs out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "JsonValueCount.h"
#include "SceneFileText.h"
#include "SceneLimits.h"
#include "SceneTestSupport.h"
#include "TempDir.h"

namespace fs = std::filesystem;
using worldsnap::readSceneText;
using worldsnap::TextRead;

namespace {

class SceneFileLimit : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder.path().empty()); }
    TempDir folder{"skyrig-scene-limit"};
    const fs::path dir{folder.path()};
};

TEST_F(SceneFileLimit, AnEndlessDeviceIsRefusedBeforeReading) {
    std::string text = "left over";
    EXPECT_EQ(readSceneText("/dev/zero", size_t{1} << 20, text), TextRead::NotRegularFile);
    EXPECT_TRUE(text.empty());
}

TEST_F(SceneFileLimit, AFileOfExactlyTheBoundIsReadAndOneByteMoreIsNot) {
    const fs::path p = dir / "ten.json";
    std::ofstream(p) << "{\"a\": 12}\n";  // ten bytes
    std::string text;
    EXPECT_EQ(readSceneText(p.c_str(), 10, text), TextRead::Ok);
    EXPECT_EQ(text, "{\"a\": 12}\n");
    EXPECT_EQ(readSceneText(p.c_str(), 9, text), TextRead::TooLarge);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(readSceneText((dir / "none").c_str(), 10, text), TextRead::CannotOpen);
    EXPECT_EQ(readSceneText(dir.c_str(), 10, text), TextRead::CannotOpen);
}

TEST_F(SceneFileLimit, ASceneFileOverTheBoundIsRefusedWithoutReadingIt) {
    const fs::path p = dir / "huge.json";
    std::ofstream(p) << "{}";
    fs::resize_file(p, worldsnap::kMaxSceneFileBytes + 1);  // sparse: costs no disk
    Worldsnap snap(false);
    std::string error;
    EXPECT_EQ(snap.readFromFile(p.c_str(), error), nullptr);
    EXPECT_EQ(error, "Could not read '" + p.string() +
                         "' : it is larger than 256 MiB, the largest scene file read");
}

// The reproducer, scaled to the bound: 24 MB of empty bodies took 54 s and 3.3 GB to read. Now
// the values are counted before anything is built and a file with too many is refused.
TEST_F(SceneFileLimit, ASceneWithMoreValuesThanTheBoundIsRefusedBeforeParsing) {
    std::string text = "{\"body\":[{}";
    text.reserve(3 * worldsnap::kMaxSceneValues + 16);
    for (size_t i = 1; i < worldsnap::kMaxSceneValues; ++i) text += ",{}";
    text += "]}";
    const fs::path p = dir / "dense.json";
    std::ofstream(p) << text;
    Worldsnap snap(false);
    std::string error;
    EXPECT_EQ(snap.readFromFile(p.c_str(), error), nullptr);
    EXPECT_EQ(error, "Failed to parse '" + p.string() +
                         "' : * it holds more than 2000000 values, "
                         "the most a scene file may hold\n");
}

// What a scene asks of the physics library is bounded too: past kMaxSceneObjects bodies,
// fixtures, joints and chain edges a scene is refused before its world is made (a file of bare
// objects packed into the value bound took 212 to 272 MB), and exactly the bound is read.
std::string emptyBodies(size_t n) {
    std::string text = "{\"body\":[{}";
    for (size_t i = 1; i < n; ++i) text += ",{}";
    return text + "]}";
}

// One body with one chain of `vertices` vertices: 2 + vertices objects.
std::string oneChain(size_t vertices) {
    std::string xs, ys;
    for (size_t i = 0; i < vertices; ++i) {
        xs += (i ? "," : "") + std::to_string(i % 1000);
        ys += (i ? "," : "") + std::to_string(i / 1000);
    }
    return "{\"body\":[{\"fixture\":[{\"chain\":{\"vertices\":{\"x\":[" + xs + "],\"y\":[" + ys +
           "]}}}]}]}";
}

// `joints` weld joints between two bodies: 2 + joints objects.
std::string welds(size_t joints) {
    std::string text = "{\"body\":[{},{\"type\":2}],\"joint\":[";
    for (size_t i = 0; i < joints; ++i)
        text += std::string(i ? "," : "") + "{\"type\":\"weld\",\"bodyB\":1}";
    return text + "]}";
}

std::string tooMany(size_t objects) {
    return "world: it makes " + std::to_string(objects) +
           " bodies, fixtures, joints and chain edges, more than the 200000 a scene may make";
}

TEST(SceneObjectBound, ASceneMakingMoreObjectsThanTheBoundIsRefusedAndTheBoundItselfIsRead) {
    const size_t bound = worldsnap::kMaxSceneObjects;
    ASSERT_EQ(bound, 200000u);
    struct Case {
        const char* what;
        std::string text;
        bool read;
    };
    const Case cases[] = {
        {"bodies over", emptyBodies(bound + 1), false},
        {"chain edges at", oneChain(bound - 2), true},
        {"chain edges over", oneChain(bound - 1), false},
        {"joints over", welds(bound - 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Worldsnap snap(false);
        std::string error;
        std::unique_ptr<b2World> world(readScene(snap, c.text, error));
        EXPECT_EQ(world != nullptr, c.read) << error;
        if (!c.read) {
            EXPECT_EQ(error, "Invalid scene: " + tooMany(bound + 1));
        }
    }
}

TEST(SceneObjectBound, AReadListsAThousandWarningsAndCountsTheRest) {
    std::string text = "{\"body\":[{}],\"joint\":[";
    for (int i = 0; i < 1005; ++i) text += std::string(i ? "," : "") + "{\"type\":\"weld\"}";
    text += "]}";
    Worldsnap snap(false);
    std::unique_ptr<b2World> world = readOk(snap, text);
    const std::vector<std::string>& warnings = snap.getReadWarnings();
    ASSERT_EQ(warnings.size(), worldsnap::kMaxListedWarnings + 1);
    EXPECT_EQ(warnings[0], "joint 0: \"bodyA\" and \"bodyB\" are the same body; joint skipped");
    EXPECT_EQ(warnings[999], "joint 999: \"bodyA\" and \"bodyB\" are the same body; joint skipped");
    EXPECT_EQ(warnings.back(), "and 5 more warnings not listed");
}

TEST(JsonValueCount, CountsStructureOutsideStringsAndComments) {
    using worldsnap::countJsonValues;
    EXPECT_EQ(countJsonValues(""), 1u);
    EXPECT_EQ(countJsonValues("{\"a\": [1, 2, 3], \"b\": {}}"), 7u);  // 6, counted high
    EXPECT_EQ(countJsonValues("[\"a,b[{\\\",\", 1]"), 3u);
    EXPECT_EQ(countJsonValues("[1 // a, b, [c\n, 2 /* ,,,{ */, 3]"), 4u);
    EXPECT_EQ(countJsonValues("[1, \"unterminated, ,"), 3u);
}

}  // namespace
