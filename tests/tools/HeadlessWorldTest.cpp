// What the real program's runs leave in the world, seen through bin/skyrig-headless in a private
// Xvfb: --save writes the world after the last frame as a snapshot is written, and the keys and
// clicks it is given reach the shell as a user's would.

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "TempDir.h"
#include "ToolRun.h"

namespace fs = std::filesystem;

namespace {

// A static ground and a dynamic ball resting on it.
const char* const k_ballScene = R"({
  "gravity": {"x": 0, "y": -10}, "allowSleep": true, "warmStarting": true,
  "continuousPhysics": true,
  "body": [
    {"name": "ground", "type": 0,
     "fixture": [{"friction": 0.5, "polygon": {"vertices": {"x": [-5, 5, 5, -5],
                                                             "y": [-1, -1, 0, 0]}}}]},
    {"name": "ball", "type": 2, "awake": true, "position": {"x": 0, "y": 1},
     "fixture": [{"density": 1, "friction": 0.5, "circle": {"radius": 1}}]}
  ]
})";

class HeadlessWorld : public ::testing::Test {
protected:
    // The driver starts in the test's folder.
    void SetUp() override {
        ASSERT_FALSE(m_dir.path().empty());
        dir = m_dir.path();
        m_startFolder = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override { fs::current_path(m_startFolder); }
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    ToolResult Run(const std::string& args) {
        return RunTool(BuildProgram("skyrig-headless"), args, dir);
    }

    fs::path dir;

private:
    TempDir m_dir{"skyrig-headless-world"};
    fs::path m_startFolder;
};

Json::Value ReadJson(const fs::path& path) {
    Json::Value root;
    std::ifstream in(path);
    Json::CharReaderBuilder builder;
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(builder, in, &root, &errors)) << path << errors;
    return root;
}

// A float of the file: a JSON number, or eight hexadecimal digits holding its bits.
float FloatOf(const Json::Value& value) {
    if (value.isNumeric()) return value.asFloat();
    const uint32_t bits = static_cast<uint32_t>(std::stoul(value.asString(), nullptr, 16));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

TEST_F(HeadlessWorld, SaveWritesTheWorldAsTheSnapshotKeyDoes) {
    const std::string scene = Write("ball.json", k_ballScene);
    // Paused, so that the snapshot Ctrl+Shift+S takes before frame 1 and the world after the last
    // frame are the same world.
    const ToolResult r = Run(scene + " --steps 3 --set pause=1 --keys ctrl+shift+s@1 --save " +
                             (dir / "after.json").string());
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(fs::exists(dir / "ball-snapshot-1.json")) << r.out;
    const std::string saved = SlurpFile(dir / "after.json");
    EXPECT_EQ(saved, SlurpFile(dir / "ball-snapshot-1.json"));
    const Json::Value world = ReadJson(dir / "after.json");
    ASSERT_EQ(world["body"].size(), 2u);
    EXPECT_EQ(world["body"][1]["name"].asString(), "ball");
}

// A modifier given with a key is held while the key goes down: Ctrl + LEFT moves the world's
// origin, so every body moves two units left; LEFT alone, or with Shift, only pans the view.
TEST_F(HeadlessWorld, KeysGoDownWithTheirModifiersHeld) {
    const std::string scene = Write("ball.json", k_ballScene);
    const struct {
        const char* keys;
        float ballX;
    } cases[] = {{"LEFT@0", 0.0f},
                 {"ctrl+LEFT@0", -2.0f},
                 {"ctrl+LEFT@0,ctrl+LEFT@1", -4.0f},
                 {"shift+LEFT@0", 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const ToolResult r = Run(scene + " --steps 2 --set pause=1 --keys " + c.keys + " --save " +
                                 (dir / "after.json").string());
        ASSERT_EQ(r.code, 0) << r.err;
        const Json::Value ball = ReadJson(dir / "after.json")["body"][1];
        ASSERT_EQ(ball["name"].asString(), "ball");
        EXPECT_EQ(FloatOf(ball["position"]["x"]), c.ballX);
    }
}

// Keys reach the panel's fields as a hand's do: each is held over a frame, so Enter ends a field,
// Backspace deletes, RIGHT moves the cursor and Ctrl+A selects the field's text. The World
// section's Gravity y field (window pixel 935,654, under the panel's switches and buttons; a
// click selects its text "-10") is clicked, typed into and ended.
TEST_F(HeadlessWorld, KeysTypedIntoAPanelFieldEditAndEndItAsAUsersDo) {
    const std::string scene = Write("ball.json", k_ballScene);
    const struct {
        const char* keys;
        float gravityY;
    } cases[] = {{"RIGHT@3,3@4,enter@5", -103.0f},
                 {"RIGHT@3,ctrl+a@4,3@5,enter@6", 3.0f},
                 {"RIGHT@3,backspace@4,enter@5", -1.0f},
                 // Not ended: the field is still being typed into, and the world is as it was.
                 {"RIGHT@3,backspace@4", -10.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const ToolResult r = Run(scene + " --steps 9 --set pause=1 --click 935,654@2 --keys " +
                                 c.keys + " --save " + (dir / "after.json").string());
        ASSERT_EQ(r.code, 0) << r.err;
        const Json::Value gravity = ReadJson(dir / "after.json")["gravity"];
        EXPECT_EQ(FloatOf(gravity["x"]), 0.0f);
        EXPECT_EQ(FloatOf(gravity["y"]), c.gravityY);
    }
}

TEST_F(HeadlessWorld, SaveIsRelativeToTheStartFolderAndAFailureSaysWhy) {
    const std::string scene = Write("ball.json", k_ballScene);
    fs::create_directories(dir / "elsewhere");
    ToolResult r =
        Run("--dir " + (dir / "elsewhere").string() + " " + scene + " --steps 2 --save after.json");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadJson(dir / "after.json")["body"].size(), 2u);
    EXPECT_FALSE(fs::exists(dir / "elsewhere" / "after.json"));

    r = Run(scene + " --steps 1 --save " + (dir / "no" / "such" / "after.json").string());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("skyrig-headless: could not save the world: Could not open file"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(dir / "no"));
}

// Three boxes stacked on a ground, with every world switch the other way from the panel's
// defaults: the stack settles differently with each.
const char* const k_stackScene = R"({
  "gravity": {"x": 0, "y": -10}, "allowSleep": false, "warmStarting": false,
  "continuousPhysics": false, "subStepping": true,
  "body": [
    {"name": "ground", "type": 0,
     "fixture": [{"friction": 0.5, "polygon": {"vertices": {"x": [-5, 5, 5, -5],
                                                             "y": [-1, -1, 0, 0]}}}]},
    {"name": "a", "type": 2, "awake": true, "position": {"x": 0, "y": 0.6},
     "fixture": [{"density": 1, "friction": 0.5,
                  "polygon": {"vertices": {"x": [-0.5, 0.5, 0.5, -0.5], "y": [-0.5, -0.5, 0.5, 0.5]}}}]},
    {"name": "b", "type": 2, "awake": true, "position": {"x": 0.1, "y": 1.7}, "angle": 0.05,
     "fixture": [{"density": 1, "friction": 0.5,
                  "polygon": {"vertices": {"x": [-0.5, 0.5, 0.5, -0.5], "y": [-0.5, -0.5, 0.5, 0.5]}}}]},
    {"name": "c", "type": 2, "awake": true, "position": {"x": -0.1, "y": 2.8}, "angle": -0.05,
     "fixture": [{"density": 1, "friction": 0.5,
                  "polygon": {"vertices": {"x": [-0.5, 0.5, 0.5, -0.5], "y": [-0.5, -0.5, 0.5, 0.5]}}}]}
  ]
})";

const char* const k_worldSwitches[] = {"allowSleep", "warmStarting", "continuousPhysics",
                                       "subStepping"};

TEST_F(HeadlessWorld, TheWindowStepsTheScenesWorldSwitchesAsTheToolDoes) {
    const std::string scene = Write("stack.json", k_stackScene);
    ToolResult r = Run(scene + " --steps 40 --save " + (dir / "window.json").string());
    ASSERT_EQ(r.code, 0) << r.err;
    r = RunTool(BuildProgram("worldsnap"),
                "run " + scene + " --steps 40 -o " + (dir / "tool.json").string(), dir);
    ASSERT_EQ(r.code, 0) << r.err;

    const Json::Value file = ReadJson(dir / "stack.json");
    const Json::Value window = ReadJson(dir / "window.json");
    const Json::Value tool = ReadJson(dir / "tool.json");
    for (const char* key : k_worldSwitches) {
        EXPECT_EQ(window[key], file[key]) << key;
        EXPECT_EQ(tool[key], file[key]) << key;
    }
    ASSERT_EQ(window["body"].size(), tool["body"].size());
    for (Json::ArrayIndex i = 0; i < window["body"].size(); ++i)
        for (const char* key : {"position", "angle", "linearVelocity", "angularVelocity"})
            EXPECT_EQ(window["body"][i][key], tool["body"][i][key])
                << window["body"][i]["name"].asString() << " " << key;
}

// The panel's switches start as the file has them; one the user sets then is what runs and what
// a snapshot writes.
TEST_F(HeadlessWorld, ASwitchSetAfterOpeningIsWhatRunsAndWhatIsSaved) {
    const std::string scene = Write("stack.json", k_stackScene);
    const ToolResult r =
        Run(scene + " --steps 2 --set enableWarmStarting=1 --set enableSleep=1 --save " +
            (dir / "window.json").string());
    ASSERT_EQ(r.code, 0) << r.err;
    const Json::Value window = ReadJson(dir / "window.json");
    EXPECT_EQ(window["warmStarting"], true);
    EXPECT_EQ(window["allowSleep"], true);
    EXPECT_EQ(window["continuousPhysics"], false);
    EXPECT_EQ(window["subStepping"], true);
}

// A box asleep in the air at the start view's centre, (0, 20): pixel (402, 384) of the drawing
// area beside the panel.
const char* const k_sleeperScene = R"({
  "gravity": {"x": 0, "y": -10}, "allowSleep": true, "warmStarting": true,
  "continuousPhysics": true,
  "body": [
    {"name": "ground", "type": 0,
     "fixture": [{"polygon": {"vertices": {"x": [-5, 5, 5, -5], "y": [-1, -1, 0, 0]}}}]},
    {"name": "sleeper", "type": 2, "awake": false, "position": {"x": 0, "y": 20},
     "fixture": [{"density": 1, "polygon": {"vertices": {"x": [-1, 1, 1, -1],
                                                         "y": [-1, -1, 1, 1]}}}]}
  ]
})";

// Selecting is looking: a click on a sleeping body, running or paused, saves the same world as
// the same run without it.
TEST_F(HeadlessWorld, AClickOnASleepingBodyLeavesTheWorldAsItWas) {
    const std::string scene = Write("sleeper.json", k_sleeperScene);
    for (const char* pause : {"0", "1"}) {
        SCOPED_TRACE(std::string("pause=") + pause);
        const std::string common = scene + " --steps 20 --set pause=" + pause + " --save ";
        ToolResult r = Run(common + (dir / "looked.json").string() + " --click 402,384@5");
        ASSERT_EQ(r.code, 0) << r.err;
        r = Run(common + (dir / "untouched.json").string());
        ASSERT_EQ(r.code, 0) << r.err;
        const Json::Value looked = ReadJson(dir / "looked.json");
        // The writer leaves "awake" out for a sleeping body.
        EXPECT_FALSE(looked["body"][1]["awake"].asBool());
        EXPECT_EQ(FloatOf(looked["body"][1]["position"]["x"]), 0.0f);
        EXPECT_EQ(FloatOf(looked["body"][1]["position"]["y"]), 20.0f);
        EXPECT_TRUE(SlurpFile(dir / "looked.json") == SlurpFile(dir / "untouched.json"))
            << "the saved worlds differ";
    }
}

}  // namespace
