// The demo's run replayed from its command log: target modes cycled with its key, a drag of the
// platform, bombs and a switch of the step, then the log replayed on a demo made afresh from the
// same scene gives the same world, bit for bit, after every step.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "GlTestWindow.h"
#include "SkyrigPlatform.h"
#include "WorldBits.h"

namespace {

// Each Step runs the demo's own step and then appends the world's bits, so states[i] holds the
// world after step i; the replay compares its newest entry with the run's entry at the same index.
class RecordingDemo : public SkyrigPlatform {
public:
    void Step(Settings* settings) override {
        SkyrigPlatform::Step(settings);
        states.push_back(WorldBits(World()));
    }
    std::vector<std::vector<uint32_t>> states;
};

class DemoReplay : public ::testing::Test {
protected:
    // The working folder moves to the assets under SKYRIG_SOURCE_DIR and is restored in TearDown.
    // The target mode is set to none because it outlives a demo in the shell's current context, so
    // each run starts from the same mode.
    void SetUp() override {
        GlTestWindow::Open(256, 256, "demo-replay-test");
        ASSERT_NE(getcwd(m_previous, sizeof m_previous), nullptr);
        ASSERT_EQ(chdir((std::string(getenv("SKYRIG_SOURCE_DIR")) + "/assets").c_str()), 0);
        SkyrigPlatform::SetMode(TargetMode::None);
    }
    void TearDown() override {
        SkyrigPlatform::SetMode(TargetMode::None);
        EXPECT_EQ(chdir(m_previous), 0);
    }
    // getcwd fails on a longer path, and SetUp asserts that it succeeds.
    char m_previous[4096];
};

TEST_F(DemoReplay, TheLogReplayedOnAFreshDemoGivesTheSameWorldAfterEveryStep) {
    RecordingDemo run;
    Settings settings;
    run.TakeWorldSwitches(&settings);
    run.ChooseStartSettings(&settings);
    // Each frame applies queued commands, begins the overlay and then steps, in the same order as
    // the replay loop below; a different order could part the worlds.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            run.ApplyQueued();
            run.BeginOverlay();
            run.Step(&settings);
        }
    };
    frames(10);
    run.Keyboard('a');  // static targets
    frames(60);
    const b2Vec2 grip = run.PlatformBody()->GetWorldCenter();
    run.MouseDown(grip);
    ASSERT_NE(run.MouseJoint(), nullptr);
    // The grip moves by (0.1, 0.05) each frame, so after 20 frames it is at grip + (2, 1).
    for (int i = 1; i <= 20; ++i) {
        run.MouseMove(grip + b2Vec2(0.1f * float(i), 0.05f * float(i)));
        frames(1);
    }
    run.MouseUp(grip);
    run.LaunchBomb();
    frames(40);
    run.Keyboard('a');  // the dynamic target
    Command warm = SettingsCommand(CommandKind::WarmStarting, 0);
    ASSERT_EQ(run.Submit(warm, &settings), "");
    run.ShiftMouseDown(b2Vec2(0.0f, 30.0f));
    run.MouseUp(b2Vec2(1.0f, 32.0f));
    frames(80);
    EXPECT_EQ(SkyrigPlatform::Mode(), TargetMode::Dynamic);

    // The mode is reset after the log is copied, so the replay starts in mode none like the run.
    // Its settings come from the log's start rather than from ChooseStartSettings.
    const CommandLog log = run.Commands();
    SkyrigPlatform::SetMode(TargetMode::None);
    RecordingDemo replay;
    Settings replaySettings;
    replay.TakeWorldSwitches(&replaySettings);
    replaySettings = log.start;
    size_t next = 0;
    for (size_t step = 0; step < run.states.size(); ++step) {
        // Before step n, every entry logged at step n is submitted. Entries must be in step order,
        // and any entry left over shows at the check after the loop.
        for (; next < log.Entries().size() && log.Entries()[next].step == int64_t(step); ++next)
            ASSERT_EQ(replay.Submit(log.Entries()[next].command, &replaySettings), "");
        replay.ApplyQueued();
        replay.BeginOverlay();
        replay.Step(&replaySettings);
        ASSERT_EQ(replay.states.back(), run.states[step]) << "the worlds part at step " << step;
    }
    EXPECT_EQ(next, log.Entries().size());
    // Replaying the two 'a' presses brings the mode back to dynamic.
    EXPECT_EQ(SkyrigPlatform::Mode(), TargetMode::Dynamic);
}

}  // namespace
