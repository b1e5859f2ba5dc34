// A run of the real shell on each sample scene, driven through the real input paths (a drag, a
// random bomb and an aimed one, Body window edits, the panel's switches, pause and single step,
// the origin moved), is replayed from its command log on a scene player reading the same file
// afresh: every body's position, angle and velocities agree bit for bit after every step. So does
// a run whose settings are given as a whole (as the headless driver's --set gives them) and whose
// scene file changes while it runs, replayed with the file's text of each moment.

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FileText.h"
#include "ScenePlayer.h"
#include "SettingsCommands.h"
#include "SettingsFields.h"
#include "Shell.h"
#include "ShellFrames.h"
#include "TempDir.h"
#include "WorldBits.h"

using namespace skyrig;

namespace {

const char* const k_scenes[] = {"bridge.json", "buggy.json", "gears.json", "pendulums.json",
                                "tower.json"};

std::string ScenePath(const char* name) {
    return std::string(getenv("SKYRIG_SOURCE_DIR")) + "/assets/scenes/" + name;
}

// The scene player, keeping its world's state after every step it makes. With `frameClock`, its
// file watch reads a clock that moves 100 ms a frame, so that a change of the file is seen within
// a few frames whatever the machine's speed.
class RecordingPlayer : public ScenePlayer {
public:
    explicit RecordingPlayer(const std::string& path, bool frameClock = false) : ScenePlayer(path) {
        if (frameClock) SetClock([this] { return m_now; });
    }
    void Step(Settings* settings) override {
        m_now += std::chrono::milliseconds(100);
        ScenePlayer::Step(settings);
        states.push_back(WorldBits(World()));
    }
    std::vector<std::vector<uint32_t>> states;

private:
    TimePoint m_now{};
};

Test* MakeRecordingPlayer(const char* path) {
    return new RecordingPlayer(path);
}

Test* MakeWatchingPlayer(const char* path) {
    return new RecordingPlayer(path, true);
}

// A copy of a sample scene the reload test changes while it runs; its row comes after the
// sample scenes'.
TempDir& ChangingFolder() {
    static TempDir folder("skyrig-replay");
    return folder;
}
const int k_changingRow = 5;

std::vector<std::string>& Paths() {
    static std::vector<std::string> paths;
    return paths;
}

std::vector<TestEntry>& Table() {
    static std::vector<TestEntry> table;
    return table;
}

int g_modifiers = 0;

class ShellOnSampleScenes : public ::testing::Environment {
public:
    void SetUp() override {
        for (const char* name : k_scenes) Paths().push_back(ScenePath(name));
        Paths().push_back(ChangingFolder().path() + "/tower.json");
        ASSERT_TRUE(WriteText(Paths().back(), ReadText(ScenePath("tower.json"))));
        for (size_t i = 0; i < Paths().size(); ++i)
            Table().push_back(TestEntry{
                i < k_changingRow ? k_scenes[i] : "changing tower", nullptr,
                i < k_changingRow ? MakeRecordingPlayer : MakeWatchingPlayer, Paths()[i].c_str()});
        Table().push_back(TestEntry{nullptr, nullptr});
        Shell().table = Table().data();
        Shell().modifiersSource = [] { return g_modifiers; };
        StartShellForTests();
    }
    void TearDown() override { StopShellForTests(); }
};

::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new ShellOnSampleScenes);

RecordingPlayer* Running() {
    return dynamic_cast<RecordingPlayer*>(Shell().test);
}

void WorldToScreen(b2Vec2 p, int* x, int* y) {
    b2Vec2 lower = ScreenToWorld(0, Shell().th), upper = ScreenToWorld(Shell().tw, 0);
    *x = int(std::lround((p.x - lower.x) / (upper.x - lower.x) * Shell().tw));
    *y = int(std::lround((upper.y - p.y) / (upper.y - lower.y) * Shell().th));
}

// A dynamic body with a fixture under its centre of mass, where a press grabs it; the first in
// file order whose centre is in view.
b2Body* GrabbableBody() {
    for (b2Body* b : BodiesInFileOrder(Running()->World())) {
        if (b->GetType() != b2_dynamicBody || !b->IsEnabled()) continue;
        int x, y;
        WorldToScreen(b->GetWorldCenter(), &x, &y);
        if (x < 0 || x >= Shell().tw || y < 0 || y >= Shell().th) continue;
        if (BodyAt(Running()->World(), ScreenToWorld(x, y)) == b) return b;
    }
    return nullptr;
}

void Press(unsigned char key) {
    Keyboard(key, 0, 0);
    RunShellFrames(1);
    KeyboardUp(key, 0, 0);
    RunShellFrames(1);
}

void Type(const char* field, const char* text) {
    float x0, y0, x1, y1;
    ASSERT_TRUE(ShellPanelItemRect(field, &x0, &y0, &x1, &y1)) << field;
    ClickAt(int(x0) + 10, int((y0 + y1) / 2));
    for (const char* c = text; *c; ++c) Press(static_cast<unsigned char>(*c));
    Press(13);
}

// The states after each of `steps` steps of `log` replayed on `replay`, a scene player that has
// just read its file, leaving out the commands of kind `without` when one is given. An AdoptRead
// reads the file as it is when the command is applied.
std::vector<std::vector<uint32_t>> ReplayLogOn(RecordingPlayer& replay, const CommandLog& log,
                                               size_t steps, std::optional<CommandKind> without) {
    EXPECT_TRUE(log.CanReplay());
    replay.SetReplaying(true);
    Settings settings;
    replay.TakeWorldSwitches(&settings);
    settings = log.start;
    size_t next = 0;
    for (size_t step = 0; step < steps; ++step) {
        for (; next < log.Entries().size() && log.Entries()[next].step == int64_t(step); ++next) {
            const Command& command = log.Entries()[next].command;
            if (without && command.kind == *without) continue;
            EXPECT_EQ(replay.Submit(command, &settings), "") << "command " << next;
        }
        replay.ApplyQueued();
        replay.BeginOverlay();
        replay.Step(&settings);
    }
    EXPECT_EQ(next, log.Entries().size());
    return replay.states;
}

// The same, on the scene at `path` read afresh.
std::vector<std::vector<uint32_t>> ReplayLog(const std::string& path, const CommandLog& log,
                                             size_t steps, std::optional<CommandKind> without) {
    RecordingPlayer replay(path);
    return ReplayLogOn(replay, log, steps, without);
}

class Replay : public ::testing::TestWithParam<int> {};

TEST_P(Replay, TheLogReplayedOnTheFileReadAfreshGivesTheSameWorldAfterEveryStep) {
    ShellState& shell = Shell();
    shell.settings = Settings();
    shell.view = View();
    shell.testSelection = GetParam();
    RunShellFrames(1);
    Resize(shell.width, shell.height);
    RecordingPlayer* run = Running();
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(run->SceneLoaded()) << k_scenes[GetParam()];
    RunShellFrames(20);

    // A drag: the press becomes a grab once the pointer has moved, then pulls for a while.
    b2Body* body = GrabbableBody();
    ASSERT_NE(body, nullptr) << k_scenes[GetParam()];
    int x, y;
    WorldToScreen(body->GetWorldCenter(), &x, &y);
    MousePassiveMotion(x, y);
    Mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
    for (int i = 1; i <= 10; ++i) {
        MouseMotion(x + 6 * i, y - 4 * i);
        RunShellFrames(1);
    }
    EXPECT_NE(run->MouseJoint(), nullptr);
    Mouse(GLUT_LEFT_BUTTON, GLUT_UP, x + 60, y - 40);
    RunShellFrames(5);

    // The dragged body is selected: edits in the Body window.
    ASSERT_EQ(run->Selected(), body);
    ClickPanel("Fixed rotation");
    ClickPanel("Bullet");
    RunShellFrames(5);

    // A random bomb, then one aimed with Shift.
    Press(' ');
    RunShellFrames(10);
    g_modifiers = GLUT_ACTIVE_SHIFT;
    Mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 100);
    MouseMotion(90, 130);
    RunShellFrames(1);
    Mouse(GLUT_LEFT_BUTTON, GLUT_UP, 90, 130);
    g_modifiers = 0;
    RunShellFrames(10);

    // The panel's switches and rate, pause, single steps, the origin moved.
    ClickPanel("Sleep");
    ClickPanel("Warm Starting");
    Type("Hertz", "30");
    ClickPanel("Pause");
    RunShellFrames(3);
    ClickPanel("Single Step");
    ClickPanel("Single Step");
    ClickPanel("Pause");
    g_modifiers = GLUT_ACTIVE_CTRL;
    KeyboardSpecial(GLUT_KEY_LEFT, 0, 0);
    g_modifiers = 0;
    RunShellFrames(30);

    const CommandLog log = run->Commands();
    const std::vector<std::vector<uint32_t>> recorded = run->states;
    // Every kind of command the run was driven to give reached the log.
    const CommandKind expected[] = {CommandKind::Grab,       CommandKind::MoveGrab,
                                    CommandKind::Release,    CommandKind::BodyFixedRotation,
                                    CommandKind::BodyBullet, CommandKind::LaunchBomb,
                                    CommandKind::Sleep,      CommandKind::WarmStarting,
                                    CommandKind::Hertz,      CommandKind::Pause,
                                    CommandKind::SingleStep, CommandKind::ShiftOrigin};
    for (CommandKind kind : expected) {
        bool found = false;
        for (const LoggedCommand& entry : log.Entries())
            found = found || entry.command.kind == kind;
        EXPECT_TRUE(found) << "command kind " << static_cast<int>(kind);
    }
    ASSERT_EQ(recorded.size(), size_t(run->WorldSteps()));

    // The replay: the same file, the run's starting settings, each command before the step it
    // preceded.
    const std::string path = Paths()[size_t(GetParam())];
    const std::vector<std::vector<uint32_t>> replayed = ReplayLog(path, log, recorded.size(), {});
    ASSERT_EQ(replayed.size(), recorded.size());
    for (size_t step = 0; step < recorded.size(); ++step)
        ASSERT_EQ(replayed[step], recorded[step])
            << k_scenes[GetParam()] << ": the worlds part at step " << step;

    // The comparison sees a command left out: without the drag's moves the worlds part.
    EXPECT_NE(ReplayLog(path, log, recorded.size(), CommandKind::MoveGrab), recorded);
}

INSTANTIATE_TEST_SUITE_P(SampleScenes, Replay, ::testing::Range(0, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name = k_scenes[info.param];
                             return name.substr(0, name.find('.'));
                         });

TEST(ReplayOfAChangingRun, SettingsGivenAsAWholeAndAReloadReplayToTheSameWorld) {
    const std::string path = Paths()[k_changingRow];
    const std::string original = ReadText(path);
    ASSERT_FALSE(original.empty());
    // Half the gravity, and a world that may not sleep: the switch the reloaded world carries
    // becomes the settings' too.
    std::string changed = original;
    const size_t gravity = changed.find("\"C1200000\"");
    const size_t sleep = changed.find("\"allowSleep\" : true");
    ASSERT_NE(gravity, std::string::npos);
    ASSERT_NE(sleep, std::string::npos);
    changed.replace(gravity, 10, "\"C0A00000\"");
    changed.replace(changed.find("\"allowSleep\" : true"), 19, "\"allowSleep\" : false");

    ShellState& shell = Shell();
    shell.settings = Settings();
    shell.view = View();
    shell.testSelection = k_changingRow;
    RunShellFrames(1);
    RecordingPlayer* run = Running();
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(run->SceneLoaded());
    RunShellFrames(10);

    // As the headless driver's --hz and --set give them.
    Settings wanted = shell.settings;
    for (const char* assignment :
         {"hz=45", "velocityIterations=4", "enableWarmStarting=0", "drawAABBs=1"}) {
        std::string error;
        ASSERT_TRUE(SetSettingFromAssignment(&wanted, assignment, &error)) << error;
    }
    ASSERT_EQ(SubmitSettings(*run, wanted, &shell.settings), "");
    RunShellFrames(15);

    // The file changes; the watch sees it, reads it away from the frame, and a later frame adopts
    // the new world.
    ASSERT_TRUE(WriteText(path, changed));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (run->ReloadCount() == 0 && std::chrono::steady_clock::now() < deadline)
        RunShellFrames(1);
    ASSERT_EQ(run->ReloadCount(), 1);
    EXPECT_EQ(run->World()->GetGravity().y, -5.0f);
    EXPECT_EQ(shell.settings.enableSleep, 0);
    RunShellFrames(20);

    const CommandLog log = run->Commands();
    const std::vector<std::vector<uint32_t>> recorded = run->states;
    ASSERT_EQ(recorded.size(), size_t(run->WorldSteps()));
    int64_t adoptedAt = -1;
    for (const LoggedCommand& entry : log.Entries())
        if (entry.command.kind == CommandKind::AdoptRead) adoptedAt = entry.step;
    ASSERT_GT(adoptedAt, 0);
    for (CommandKind kind : {CommandKind::Hertz, CommandKind::VelocityIterations,
                             CommandKind::WarmStarting, CommandKind::Sleep}) {
        bool found = false;
        for (const LoggedCommand& entry : log.Entries())
            found = found || entry.command.kind == kind;
        EXPECT_TRUE(found) << "command kind " << static_cast<int>(kind);
    }

    // The replay starts on the file as the run started on it, and the file holds the changed text
    // when the log's AdoptRead reads it.
    ASSERT_TRUE(WriteText(path, original));
    RecordingPlayer replay(path);
    ASSERT_TRUE(WriteText(path, changed));
    const std::vector<std::vector<uint32_t>> replayed =
        ReplayLogOn(replay, log, recorded.size(), {});
    ASSERT_EQ(replayed.size(), recorded.size());
    for (size_t step = 0; step < recorded.size(); ++step)
        ASSERT_EQ(replayed[step], recorded[step]) << "the worlds part at step " << step;
    EXPECT_EQ(replay.ReloadCount(), 1);

    // The comparison sees the reload: without it the worlds part after the step it preceded.
    ASSERT_TRUE(WriteText(path, original));
    RecordingPlayer unchanged(path);
    const std::vector<std::vector<uint32_t>> withoutReload =
        ReplayLogOn(unchanged, log, recorded.size(), CommandKind::AdoptRead);
    EXPECT_EQ(withoutReload[size_t(adoptedAt) - 1], recorded[size_t(adoptedAt) - 1]);
    EXPECT_NE(withoutReload.back(), recorded.back());
}

}  // namespace
