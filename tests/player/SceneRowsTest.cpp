// Scene files as rows of the real shell's table, frames run as the headless driver runs them:
// the program starts on the first scene and shows its pictures, a broken file says why on screen
// and the program runs on, a change on disk is read again (a broken change keeps the world), and
// Ctrl+Shift+S or the panel's button write snapshots beside the scene that read back bit for bit;
// the demo's snapshot goes into the demo's folder.

#include <GL/freeglut.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "FileText.h"
#include "ScenePlayer.h"
#include "Shell.h"
#include "ShellFrames.h"
#include "SkyrigPlatform.h"
#include "TempDir.h"
#include "TestCatalog.h"
#include "Worldsnap.h"

using namespace skyrig;

namespace {

// Modifier keys the shell sees as held.
int g_modifiers = 0;

constexpr int k_width = 1024;
constexpr int k_height = 768;
constexpr int k_viewWidth = k_width - k_panelWidth;

std::string Source(const std::string& path) {
    return std::string(getenv("SKYRIG_SOURCE_DIR")) + "/" + path;
}

std::string g_dir;  // a copy of the bridge scene and of the demo's assets

class SceneRows : public ::testing::Environment {
public:
    void SetUp() override {
        m_dir = std::make_unique<TempDir>("skyrig-scene-rows");
        g_dir = m_dir->path();
        ASSERT_FALSE(g_dir.empty());
        // The scene and its pictures, and the demo's files, in a folder of the test's own, so
        // that snapshots never land in the source tree.
        ASSERT_EQ(std::system(("cp " + Source("assets/scenes") + "/bridge.json " +
                               Source("assets/scenes") + "/*.bmp " + g_dir)
                                  .c_str()),
                  0);
        ASSERT_EQ(mkdir((g_dir + "/demo").c_str(), 0755), 0);
        ASSERT_EQ(std::system(("cp " + Source("assets") + "/*.bmp " + Source("assets") +
                               "/skyrig.json " + g_dir + "/demo")
                                  .c_str()),
                  0);
        std::ofstream(g_dir + "/broken.json") << "{\n  \"body\": [ {\"type\": 2,, } ]\n}\n";
        SkyrigPlatform::SetFolder(g_dir + "/demo");

        ShellState& shell = Shell();
        shell.table = TableWithScenes({g_dir + "/bridge.json", g_dir + "/broken.json"});
        shell.testIndex = CountTests(g_testEntries);
        shell.modifiersSource = [] { return g_modifiers; };
        StartShellForTests();
    }
    void TearDown() override {
        StopShellForTests();
        m_dir.reset();
    }

private:
    std::unique_ptr<TempDir> m_dir;
};

::testing::Environment* const g_sceneRows = ::testing::AddGlobalTestEnvironment(new SceneRows);

void Press(unsigned char key) {
    Keyboard(key, 0, 0);
    KeyboardUp(key, 0, 0);
}

// Ctrl+Shift+S: a snapshot of the running world.
void PressSnapshotKey() {
    g_modifiers = GLUT_ACTIVE_CTRL | GLUT_ACTIVE_SHIFT;
    Press(19);
    g_modifiers = 0;
}

// Rows of the window (top down) holding overlay text, counted as bands, left of x = 600.
int TextBandsAbove(int yTo) {
    return TextBands(ReadWindowPixels(), k_textPink, 0, 600, 0, yTo, 2);
}

// Colours of the world area: pictures give many, solid shapes a handful.
size_t WorldColours() {
    const std::vector<uint8_t> raw = ReadWindowPixels();
    std::set<int> colours;
    for (int y = 40; y < k_height; y += 2)
        for (int x = 0; x < k_viewWidth; x += 2) {
            const unsigned char* p = &raw[(size_t(y) * k_width + x) * 3];
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    return colours.size();
}

ScenePlayer* Player() {
    return dynamic_cast<ScenePlayer*>(Shell().test);
}

// Position, angle and velocities of every body, bit for bit, in an order of their own.
using BodyState = std::tuple<uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t>;
std::vector<BodyState> States(b2World* world) {
    auto bits = [](float f) {
        uint32_t b;
        std::memcpy(&b, &f, sizeof b);
        return b;
    };
    std::vector<BodyState> states;
    for (const b2Body* b = world->GetBodyList(); b; b = b->GetNext())
        states.emplace_back(bits(b->GetPosition().x), bits(b->GetPosition().y), bits(b->GetAngle()),
                            bits(b->GetLinearVelocity().x), bits(b->GetLinearVelocity().y),
                            bits(b->GetAngularVelocity()));
    std::sort(states.begin(), states.end());
    return states;
}

void GoToRow(int row) {
    Shell().testSelection = row;
    RunShellFrames(1);
    ASSERT_EQ(Shell().testIndex, row);
}

}  // namespace

TEST(SceneRowsTest, TheProgramStartsOnTheFirstSceneWithItsPictures) {
    EXPECT_EQ(Shell().testCount, 3);
    EXPECT_EQ(Shell().testIndex, 1);
    EXPECT_STREQ(Shell().entry->name, "Scene: bridge.json");
    ASSERT_NE(Player(), nullptr);
    EXPECT_TRUE(Player()->SceneLoaded());
    // Seen through its pictures: outlines start switched off, as in the demo.
    EXPECT_EQ(Shell().settings.drawShapes, 0);
    RunShellFrames(5);
    EXPECT_GT(WorldColours(), 300u);
    EXPECT_EQ(TextBandsAbove(100), 1);  // the title alone
}

TEST(SceneRowsTest, ABrokenFileSaysWhyOnScreenAndTheProgramRunsOn) {
    testing::internal::CaptureStderr();
    GoToRow(2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(g_dir + "/broken.json"), std::string::npos) << err;
    ASSERT_NE(Player(), nullptr);
    EXPECT_FALSE(Player()->SceneLoaded());
    RunShellFrames(30);
    // Title, "Could not load scene file." and the reader's message naming file and place.
    EXPECT_GE(TextBandsAbove(200), 3);
    EXPECT_NE(Player()->Report().at(1).find("broken.json"), std::string::npos);
    Press('r');
    RunShellFrames(3);
    EXPECT_EQ(Shell().testIndex, 2);
    GoToRow(1);
}

TEST(SceneRowsTest, AChangeOnDiskIsReadAgainAndABrokenChangeKeepsTheWorld) {
    GoToRow(1);
    const std::string path = g_dir + "/bridge.json";
    const std::string original = ReadText(path);
    const int bodies = Player()->World()->GetBodyCount();
    // The player's file watch reads this clock: frames 50 ms apart, without waiting for them.
    static ScenePlayer::TimePoint now;
    Player()->SetClock([] { return now; });
    // The read runs away from the frame: wait for it, and a frame takes its world.
    auto framesFor = [](int ms) {
        for (int elapsed = 0; elapsed < ms; elapsed += 50) {
            now += std::chrono::milliseconds(50);
            RunShellFrames(1);
        }
        ASSERT_TRUE(Player()->WaitForRead(std::chrono::seconds(30)));
        RunShellFrames(1);
    };

    testing::internal::CaptureStderr();
    std::ofstream(path, std::ios::trunc) << original.substr(0, original.size() / 2);
    framesFor(900);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Player()->World()->GetBodyCount(), bodies);
    ASSERT_FALSE(Player()->Report().empty());
    EXPECT_EQ(Player()->Report()[0], "Could not reload the scene file; the running world stays.");

    // The whole scene again (with a comment added, as an editor's save might): read again, the
    // message gone, the view and the switches kept.
    Shell().view.centre.Set(1.0f, 18.0f);
    Shell().settings.drawAABBs = 1;
    std::ofstream(path, std::ios::trunc) << original << "// saved again\n";
    framesFor(900);
    EXPECT_TRUE(Player()->Report().empty());
    EXPECT_GE(Player()->ReloadCount(), 1);
    EXPECT_EQ(Player()->World()->GetBodyCount(), bodies);
    EXPECT_EQ(Shell().view.centre, b2Vec2(1.0f, 18.0f));
    EXPECT_EQ(Shell().settings.drawAABBs, 1);
    Shell().settings.drawAABBs = 0;
    Shell().view = View();
    Resize(k_width, k_height);
    Player()->SetClock(nullptr);
}

TEST(SceneRowsTest, TheSnapshotKeyAndThePanelButtonSaveSnapshotsThatReadBackBitForBit) {
    GoToRow(1);
    RunShellFrames(40);
    Shell().settings.pause = 1;
    RunShellFrames(1);
    testing::internal::CaptureStdout();
    PressSnapshotKey();
    testing::internal::GetCapturedStdout();
    const std::string first = g_dir + "/bridge-snapshot-1.json";
    EXPECT_EQ(Shell().notice, "Snapshot saved as " + first);
    EXPECT_EQ(Shell().noticeFrames, k_noticeFrames);

    Worldsnap reader(false);
    std::string error;
    std::unique_ptr<b2World> read(reader.readFromFile(first.c_str(), error));
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(States(read.get()), States(Player()->World()));
    EXPECT_EQ(reader.getReadWarnings().size(), 0u);
    std::vector<WorldsnapImage*> images;
    EXPECT_EQ(reader.getAllImages(images), 46);

    // The button writes the next number; the first file is left as it was.
    const std::string firstText = ReadText(first);
    int x = 0, y = 0;
    RunShellFrames(1);
    PanelCentre("Save Snapshot", &x, &y);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    testing::internal::CaptureStdout();
    ClickAt(x, y);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Shell().notice, "Snapshot saved as " + g_dir + "/bridge-snapshot-2.json");
    EXPECT_EQ(ReadText(first), firstText);
    Shell().settings.pause = 0;
}

TEST(SceneRowsTest, TheDemosSnapshotGoesIntoTheDemosFolder) {
    GoToRow(0);
    RunShellFrames(20);
    testing::internal::CaptureStdout();
    PressSnapshotKey();
    testing::internal::GetCapturedStdout();
    const std::string path = g_dir + "/demo/skyrig-snapshot-1.json";
    EXPECT_EQ(Shell().notice, "Snapshot saved as " + path);
    Worldsnap reader(false);
    std::string error;
    std::unique_ptr<b2World> read(reader.readFromFile(path.c_str(), error));
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(States(read.get()), States(Shell().test->World()));
    EXPECT_NE(reader.getBodyByName("platform"), nullptr);
    GoToRow(1);
}
