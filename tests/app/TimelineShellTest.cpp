// The timeline in the real shell, in this process, on a copy of a sample scene: a recorded step
// shown in place of the live world (the world untouched, the pixels of then), `,` and `.` one step
// at a time, the selection and the Body window in the past, and "Run from here": 300 steps
// straight and 300 steps with a branch at step 100 (back, then on with no change) give the same
// world bit for bit, with a drag and a Body window edit before step 100; a change after the
// branch gives another world; a replay that parts from the recording is shown and changes
// nothing; a snapshot of a past step is that step's world.

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FileText.h"
#include "SceneShell.h"
#include "ShellModules.h"
#include "ShellParts.h"
#include "TempDir.h"
#include "Timeline.h"
#include "WorldBits.h"
#include "Worldsnap.h"

using namespace skyrig;

namespace {

std::unique_ptr<TempDir> g_dir;
std::string g_scene;

class TimelineShell : public ::testing::Environment {
public:
    void SetUp() override {
        g_dir = std::make_unique<TempDir>("skyrig-timeline");
        // The scene and its pictures: the replayed player that takes over shows them too.
        const std::filesystem::path scenes =
            std::filesystem::path(getenv("SKYRIG_SOURCE_DIR")) / "assets/scenes";
        for (const auto& entry : std::filesystem::directory_iterator(scenes))
            if (entry.path().extension() == ".bmp")
                std::filesystem::copy_file(
                    entry.path(), std::filesystem::path(g_dir->path()) / entry.path().filename());
        g_scene = g_dir->path() + "/tower.json";
        ASSERT_TRUE(WriteText(g_scene, ReadText((scenes / "tower.json").string())));
        StartShellOnScenes({g_scene});
    }
    void TearDown() override {
        StopShellForTests();
        g_dir.reset();
    }
};

::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new TimelineShell);

void Press(unsigned char key) {
    Keyboard(key, 0, 0);
    KeyboardUp(key, 0, 0);
    RunShellFrames(1);
}

void PressSpecial(int key) {
    KeyboardSpecial(key, 0, 0);
    KeyboardSpecialUp(key, 0, 0);
    RunShellFrames(1);
}

// Frames until the world has made `steps` steps with time (StepCount).
void RunToStep(int steps) {
    ASSERT_LE(Shell().test->StepCount(), steps);
    for (int guard = 0; Shell().test->StepCount() < steps && guard < 10 * steps; ++guard)
        RunShellFrames(1);
    ASSERT_EQ(Shell().test->StepCount(), steps);
}

const StepRing& Ring() {
    return Timeline().ring;
}

// The recorded step of the `n`th step with time (the ring holds each of them, from the first).
int64_t WorldStepsOfStep(int n) {
    return Ring().StepAt(size_t(n - 1)).worldSteps;
}

// A new run of the scene, live, running, drawn at the start view.
void FreshRun() {
    ShellState& s = Shell();
    ShellLeavePast();
    Restart(0);
    s.settings.pause = 0;
    s.view = View();
    Resize(s.width, s.height);
    RunShellFrames(1);
    ASSERT_EQ(Ring().Size(), 1u);
}

// The scene's first dynamic body.
b2Body* FirstDynamic() {
    for (b2Body* b : BodiesInFileOrder(Shell().test->World()))
        if (b->GetType() == b2_dynamicBody) return b;
    return nullptr;
}

// A drag of the first dynamic body over ten frames, then a Body window edit of it: both reach the
// log as commands before step 100.
void DragAndEdit() {
    b2Body* body = FirstDynamic();
    ASSERT_NE(body, nullptr);
    int x, y;
    WorldToScreen(body->GetWorldCenter(), &x, &y);
    MousePassiveMotion(x, y);
    Mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
    for (int i = 1; i <= 10; ++i) {
        MouseMotion(x + 5 * i, y - 3 * i);
        RunShellFrames(1);
    }
    ASSERT_NE(Shell().test->MouseJoint(), nullptr);
    Mouse(GLUT_LEFT_BUTTON, GLUT_UP, x + 50, y - 30);
    RunShellFrames(2);
    ASSERT_EQ(Shell().test->Selected(), body);
    ClickPanel("Fixed rotation");
    ASSERT_TRUE(body->IsFixedRotation());
    ASSERT_LT(Shell().test->StepCount(), 100);
}

// Pauses, shows step 100 and runs from there; the replayed test is running after it.
void BranchAtStep100() {
    ShellState& s = Shell();
    if (!s.settings.pause) Pause(0);
    ASSERT_TRUE(ShellSeekStep(WorldStepsOfStep(100)));
    RunShellFrames(1);
    const ::Test* before = s.test;
    ClickPanel("Run from here");
    ShellWaitForRebuild();
    RunShellFrames(1);
    ASSERT_FALSE(ShellRebuildingPast());
    ASSERT_NE(s.test, before) << Timeline().branchMessage;
    ASSERT_EQ(ShellShownStep(), -1);
}

TEST(Timeline, ASeekShowsThePastWithTheWorldUntouchedAndCommaAndPeriodMoveOneStep) {
    FreshRun();
    RunToStep(120);
    Press('p');
    RunShellFrames(1);
    const std::vector<uint32_t> live = WorldBits(Shell().test->World());
    const int64_t worldSteps = Shell().test->WorldSteps();
    const std::vector<uint8_t> liveFrame = ReadWindowPixels();

    ASSERT_TRUE(ShellSeekStep(WorldStepsOfStep(30)));
    RunShellFrames(2);
    const std::vector<uint8_t> pastFrame = ReadWindowPixels();
    EXPECT_NE(pastFrame, liveFrame);
    EXPECT_EQ(ShellShownStep(), WorldStepsOfStep(30));
    // Shown twice, the same step draws the same picture.
    RunShellFrames(1);
    EXPECT_EQ(ReadWindowPixels(), pastFrame);

    Press(',');
    EXPECT_EQ(ShellShownStep(), WorldStepsOfStep(29));
    Press('.');
    Press('.');
    EXPECT_EQ(ShellShownStep(), WorldStepsOfStep(31));
    Press('<');
    EXPECT_EQ(ShellShownStep(), WorldStepsOfStep(21));
    // Things that would change the world are refused in the past.
    Press(' ');
    EXPECT_EQ(Shell().test->Bomb(), nullptr);

    EXPECT_EQ(WorldBits(Shell().test->World()), live);
    EXPECT_EQ(Shell().test->WorldSteps(), worldSteps);
    PressSpecial(GLUT_KEY_END);
    EXPECT_EQ(ShellShownStep(), -1);
    // Paused and live, `,` enters the past one step back.
    Press(',');
    EXPECT_EQ(ShellShownStep(), WorldStepsOfStep(119));
    Press('.');
    EXPECT_EQ(ShellShownStep(), -1);
}

TEST(Timeline, ThePlotsShowTheStepClickedAndPlayingForwardEndsInTheLiveWorld) {
    FreshRun();
    RunToStep(100);
    Shell().test->Select(FirstDynamic());
    Press('p');
    ASSERT_TRUE(ShellSeekStep(WorldStepsOfStep(50)));
    RunShellFrames(1);
    // The left end of a plot is the first step held, its middle one half way.
    float x0, y0, x1, y1;
    ASSERT_TRUE(ShellPanelItemRect("##energy plot", &x0, &y0, &x1, &y1));
    ClickAt(int(x0) + 1, int((y0 + y1) / 2));
    EXPECT_EQ(ShellShownStep(), WorldStepsOfStep(1));
    ASSERT_TRUE(ShellPanelItemRect("##speed plot", &x0, &y0, &x1, &y1));
    ClickAt(int((x0 + x1) / 2), int((y0 + y1) / 2));
    EXPECT_NEAR(double(ShellShownStep()), double(WorldStepsOfStep(50)), 2.0);

    // At 4x the recording plays four steps a frame; at the end the live world is back.
    Timeline().speedIndex = 4;
    ASSERT_TRUE(ShellSeekStep(WorldStepsOfStep(60)));
    ClickPanel("Play forward");
    const int64_t from = ShellShownStep();
    RunShellFrames(2);
    EXPECT_EQ(ShellShownStep(), from + 8);
    RunShellFrames(20);
    EXPECT_EQ(ShellShownStep(), -1);
    Timeline().speedIndex = 2;
}

// Paused in the live world the plots are shown too, so that a spike can be seen and clicked
// without going back first; running, the world is left uncovered.
TEST(Timeline, PausedLiveThePlotsAreShownAndAClickOnOneGoesThere) {
    FreshRun();
    RunToStep(100);
    Shell().test->Select(FirstDynamic());
    RunShellFrames(1);
    EXPECT_FALSE(Timeline().plot.shown);
    Press('p');
    RunShellFrames(1);
    ASSERT_EQ(ShellShownStep(), -1);
    ASSERT_TRUE(Timeline().plot.shown);
    const TimelineState::WindowRect energy = Timeline().plot;
    ClickAt(int((energy.x0 + energy.x1) / 2), int((energy.y0 + energy.y1) / 2));
    EXPECT_NEAR(double(ShellShownStep()), double(WorldStepsOfStep(50)), 2.0);
    PressSpecial(GLUT_KEY_END);
    ASSERT_EQ(ShellShownStep(), -1);
    // The Body window's plots of the selected body, live: its left end is the first step held.
    float x0, y0, x1, y1;
    ASSERT_TRUE(ShellPanelItemRect("##height plot", &x0, &y0, &x1, &y1));
    ClickAt(int(x0) + 1, int((y0 + y1) / 2));
    EXPECT_EQ(ShellShownStep(), WorldStepsOfStep(1));
}

// The run's outline (the timeline bar's "Outline" switch) lists the world's bodies; in the past
// each says whether it was in the world at the step shown, and a click selects it there, so that
// the Body window shows it as it was.
TEST(Timeline, TheRunsOutlineListsTheBodiesAsTheyWereAtTheStepShown) {
    FreshRun();
    RunToStep(40);
    Command bomb(CommandKind::LaunchBomb);
    bomb.point.Set(0.0f, 40.0f);
    ASSERT_EQ(ShellSubmit(bomb), "");
    const b2Body* const made = Shell().test->Bomb();
    ASSERT_NE(made, nullptr);
    RunToStep(60);
    Press('p');
    ClickPanel("Outline");
    ASSERT_TRUE(Timeline().outlineShown);
    ASSERT_TRUE(Timeline().outline.shown);
    ASSERT_TRUE(ShellSeekStep(WorldStepsOfStep(30)));
    RunShellFrames(1);
    ASSERT_TRUE(Timeline().outline.shown);

    b2Body* body = FirstDynamic();
    EXPECT_EQ(RunOutlineLabel(*Shell().test, body).find("not in the world"), std::string::npos);
    EXPECT_NE(RunOutlineLabel(*Shell().test, made).find("not in the world at this step"),
              std::string::npos);
    const int index = RunOutlineIndex(*Shell().test, body);
    ASSERT_GE(index, 0);
    float x0, y0, x1, y1;
    ASSERT_TRUE(ShellPanelItemRect(("run outline/body " + std::to_string(index)).c_str(), &x0, &y0,
                                   &x1, &y1));
    ClickAt(int((x0 + x1) / 2), int((y0 + y1) / 2));
    EXPECT_EQ(Shell().test->Selected(), body);
    EXPECT_EQ(ShellShownStep(), WorldStepsOfStep(30));
    ASSERT_TRUE(ShellSeekStep(WorldStepsOfStep(50)));
    EXPECT_EQ(RunOutlineLabel(*Shell().test, made).find("not in the world"), std::string::npos);

    ClickPanel("Outline");
    RunShellFrames(1);
    EXPECT_FALSE(Timeline().outline.shown);
}

TEST(Timeline, TheSelectionAndTheBodyWindowShowThePastStep) {
    FreshRun();
    RunToStep(90);
    b2Body* body = FirstDynamic();
    ASSERT_NE(body, nullptr);
    Shell().test->Select(body);
    Press('p');
    ASSERT_TRUE(ShellSeekStep(WorldStepsOfStep(10)));
    RunShellFrames(1);
    EXPECT_EQ(Shell().test->Selected(), body);
    EXPECT_TRUE(CurrentParts().bodyWindow.windowShown);
    // Read-only in the past: it does not offer to change the run.
    float x0, y0, x1, y1;
    EXPECT_FALSE(ShellPanelItemRect("Run only", &x0, &y0, &x1, &y1));
    const RecordedBody* then = TimelineShownBody(body);
    ASSERT_NE(then, nullptr);
    EXPECT_NE(then->y, body->GetPosition().y);
    EXPECT_EQ(then->y, Ring().FindBody(Ring().StepAt(9), StepRing::IdOf(body))->y);
    // A click on empty space in the past selects nothing; on the body where it was then, it.
    ClickWorld(b2Vec2(then->x, then->y));
    EXPECT_EQ(Shell().test->Selected(), body);
    Press(',');
    EXPECT_EQ(Shell().test->Selected(), body);
    PressSpecial(GLUT_KEY_END);
    EXPECT_TRUE(ShellPanelItemRect("Run only", &x0, &y0, &x1, &y1));
}

TEST(Timeline, ABranchAtStep100ContinuesAsTheStraightRunBitForBit) {
    FreshRun();
    RunToStep(20);
    DragAndEdit();
    RunToStep(300);
    const std::vector<uint32_t> straight = WorldBits(Shell().test->World());
    b2Body* selected = Shell().test->Selected();
    const int selectedIndex = BodyIndex(Shell().test->World(), selected);

    BranchAtStep100();
    // Live from step 100 (the frames since the replay ended have stepped on).
    EXPECT_GE(Shell().test->StepCount(), 100);
    EXPECT_LE(Shell().test->StepCount(), 103);
    EXPECT_EQ(Ring().Size(), size_t(Shell().test->StepCount()));
    // The selection is the same body of the rebuilt world.
    ASSERT_NE(Shell().test->Selected(), nullptr);
    EXPECT_EQ(BodyIndex(Shell().test->World(), Shell().test->Selected()), selectedIndex);
    RunToStep(300);
    EXPECT_EQ(WorldBits(Shell().test->World()), straight);
    // The recording went on from the branch: its step 300 is the world's.
    EXPECT_EQ(Ring().Size(), 300u);
}

TEST(Timeline, ABranchWithAChangeGivesAnotherWorld) {
    FreshRun();
    RunToStep(300);
    const std::vector<uint32_t> straight = WorldBits(Shell().test->World());
    BranchAtStep100();
    Command spin =
        BodyCommand(CommandKind::BodyAngularVelocity, Shell().test->World(), FirstDynamic());
    spin.value = 4.0f;
    ASSERT_EQ(Shell().test->Submit(spin, &Shell().settings), "");
    RunToStep(300);
    EXPECT_NE(WorldBits(Shell().test->World()), straight);
}

TEST(Timeline, AReplayThatPartsFromTheRecordingIsShownAndChangesNothing) {
    FreshRun();
    RunToStep(60);
    // The run's start as if the scene had another gravity: the replay parts at the first step.
    std::string& start = Timeline().startText;
    const size_t gravity = start.find("\"C1200000\"");
    ASSERT_NE(gravity, std::string::npos);
    start.replace(gravity, 10, "\"C1180000\"");
    Press('p');
    ASSERT_TRUE(ShellSeekStep(WorldStepsOfStep(40)));
    RunShellFrames(1);
    const ::Test* before = Shell().test;
    ClickPanel("Run from here");
    ShellWaitForRebuild();
    RunShellFrames(1);
    EXPECT_EQ(Shell().test, before);
    EXPECT_EQ(ShellShownStep(), WorldStepsOfStep(40));
    EXPECT_EQ(Timeline().branchMessage.rfind("The replay differs from the recording at step " +
                                                 std::to_string(WorldStepsOfStep(1)) + ": body ",
                                             0),
              0u)
        << Timeline().branchMessage;
    EXPECT_EQ(Ring().Size(), 60u);
    PressSpecial(GLUT_KEY_END);
}

TEST(Timeline, ASnapshotOfAPastStepIsThatStepsWorldBitForBit) {
    FreshRun();
    RunToStep(80);
    Press('p');
    ASSERT_TRUE(ShellSeekStep(WorldStepsOfStep(50)));
    RunShellFrames(1);
    HeldModifiers() = GLUT_ACTIVE_CTRL | GLUT_ACTIVE_SHIFT;
    Keyboard(19, 0, 0);
    KeyboardUp(19, 0, 0);
    HeldModifiers() = 0;
    ShellWaitForRebuild();
    RunShellFrames(1);
    const std::string saved = g_dir->path() + "/tower-snapshot-1.json";
    ASSERT_TRUE(std::filesystem::exists(saved)) << Shell().notice;
    Worldsnap reader(false);
    std::string error;
    std::unique_ptr<b2World> world(reader.readFromFile(saved.c_str(), error));
    ASSERT_NE(world, nullptr) << error;
    const RecordedStep& step = Ring().StepAt(49);
    std::vector<uint32_t> recorded;
    for (uint32_t i = 0; i < step.bodyCount; ++i) {
        const RecordedBody& b = Ring().BodyOf(step, i);
        for (float v : {b.x, b.y, b.angle, b.vx, b.vy, b.omega}) {
            uint32_t u;
            std::memcpy(&u, &v, sizeof u);
            recorded.push_back(u);
        }
    }
    EXPECT_EQ(WorldBits(world.get()), recorded);
    // The running world stays in the past, untouched.
    EXPECT_EQ(ShellShownStep(), WorldStepsOfStep(50));
    PressSpecial(GLUT_KEY_END);
}

}  // namespace
