// A window at rest is not drawn: with the world paused and nothing moving, the shell's timer asks
// for no frame, tick after tick, and a key, a mouse move over the panel, a new window size or a
// change of the scene file draws it again. Frames run as the headless driver runs them are drawn
// and stepped every time, resting or not.

#include <GL/freeglut.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "FileText.h"
#include "SceneShell.h"
#include "TempDir.h"

using namespace skyrig;

namespace {

TempDir& Folder() {
    static TempDir folder("skyrig-resting");
    return folder;
}

std::string ScenePath() {
    return Folder().path() + "/tower.json";
}

class ShellOnACopiedScene : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_FALSE(Folder().path().empty());
        ASSERT_TRUE(WriteText(ScenePath(), ReadText(std::string(getenv("SKYRIG_SOURCE_DIR")) +
                                                    "/assets/scenes/tower.json")));
        StartShellOnScenes({ScenePath()});
        // The frame is the window system's again, as in the real program: a posted redisplay
        // runs it.
        glutDisplayFunc(SimulationLoop);
    }
    void TearDown() override { StopShellForTests(); }
};

::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new ShellOnACopiedScene);

// One turn of the real program's loop: the timer's tick, then the window system's events and
// the frame when one was asked for.
void Tick() {
    ShellTick();
    glutMainLoopEvent();
}

// Ticks until the window rests; false when it does not within ten seconds (a notice on screen
// counts down in real time).
bool TickUntilResting() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ShellResting() && std::chrono::steady_clock::now() < deadline) {
        Tick();
        usleep(1000);
    }
    return ShellResting();
}

class RestingWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(RunningPlayer(), nullptr);
        Shell().settings.pause = 1;
        ASSERT_TRUE(TickUntilResting());
    }
    void TearDown() override { Shell().settings.pause = 0; }
};

TEST_F(RestingWindow, TheTimerAsksForNoFrameWhileTheWindowRests) {
    const int64_t drawn = ShellFramesDrawn();
    for (int i = 0; i < 30; ++i) {
        EXPECT_FALSE(ShellTick());
        glutMainLoopEvent();
    }
    EXPECT_EQ(ShellFramesDrawn(), drawn);

    // Running again, the world moves and every tick draws.
    Shell().settings.pause = 0;
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(ShellTick());
        glutMainLoopEvent();
    }
    EXPECT_EQ(ShellFramesDrawn(), drawn + 5);
}

TEST_F(RestingWindow, InputAndANewSizeDrawTheWindowAgainThenItRestsAgain) {
    const ShellState& s = Shell();
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a key",
         [] {
             Keyboard('z', 0, 0);
             KeyboardUp('z', 0, 0);
         }},
        {"a mouse move over the panel", [&s] { MousePassiveMotion(s.width - 100, 200); }},
        {"a resize", [&s] { Resize(s.width - 40, s.height - 30); }},
        {"the size back", [&s] { Resize(s.width + 40, s.height + 30); }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(TickUntilResting()) << c.what;
        const int64_t drawn = ShellFramesDrawn();
        c.act();
        glutMainLoopEvent();
        EXPECT_EQ(ShellFramesDrawn(), drawn + 1) << c.what;
        // It settles for a few frames, then rests: further ticks draw nothing.
        ASSERT_TRUE(TickUntilResting()) << c.what;
        const int64_t settled = ShellFramesDrawn();
        for (int i = 0; i < 10; ++i) Tick();
        EXPECT_EQ(ShellFramesDrawn(), settled) << c.what;
    }
}

TEST_F(RestingWindow, AChangeOfTheSceneFileIsReadAndDrawn) {
    ScenePlayer* player = RunningPlayer();
    const int reloads = player->ReloadCount();
    const int64_t drawn = ShellFramesDrawn();
    std::string text = ReadText(ScenePath());
    const size_t gravity = text.find("\"C1200000\"");
    ASSERT_NE(gravity, std::string::npos);
    text.replace(gravity, 10, "\"C0A00000\"");
    ASSERT_TRUE(WriteText(ScenePath(), text));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (RunningPlayer()->ReloadCount() == reloads &&
           std::chrono::steady_clock::now() < deadline) {
        Tick();
        usleep(2000);
    }
    ASSERT_EQ(RunningPlayer()->ReloadCount(), reloads + 1);
    EXPECT_EQ(RunningPlayer()->World()->GetGravity().y, -5.0f);
    EXPECT_GT(ShellFramesDrawn(), drawn);
    // The "Reloaded" notice has its two seconds on screen, then the window rests again.
    EXPECT_FALSE(ShellResting());
}

TEST_F(RestingWindow, FramesRunAsTheHeadlessDriverRunsThemAreDrawnAndSteppedEveryTime) {
    const int64_t drawn = ShellFramesDrawn();
    const int64_t steps = RunningPlayer()->WorldSteps();
    RunShellFrames(7);
    EXPECT_EQ(ShellFramesDrawn(), drawn + 7);
    EXPECT_EQ(RunningPlayer()->WorldSteps(), steps + 7);
}

}  // namespace
