// Reading a scene file stops at a bound on its size: an endless input or a huge file is
// refused with a message instead of growing until memory runs out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

TEST(JsonValueCount, CountsStructureOutsideStringsAndComments) {
    using worldsnap::countJsonValues;
    EXPECT_EQ(countJsonValues(""), 1u);
    EXPECT_EQ(countJsonValues("{\"a\": [1, 2, 3], \"b\": {}}"), 7u);  // 6, counted high
    EXPECT_EQ(countJsonValues("[\"a,b[{\\\",\", 1]"), 3u);
    EXPECT_EQ(countJsonValues("[1 // a, b, [c\n, 2 /* ,,,{ */, 3]"), 4u);
    EXPECT_EQ(countJsonValues("[1, \"unterminated, ,"), 3u);
}

}  // namespace
