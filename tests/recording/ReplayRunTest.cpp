// A run replayed from its start and log: to a step in the middle, then on from there with the
// commands that remain, gives the same world bit for bit as the run straight through, on every
// sample scene and the demo. A check that finds a difference stops the replay there; progress
// can cancel it; a log that cannot replay the run, or a start that cannot be read, is an error.
// No window: the replay makes no GL call.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "RecordedRun.h"
#include "RunReplay.h"
#include "TempDir.h"

namespace {

// `make` builds the test the run is played in. The demo row uses MakeDemo; the scene rows use
// MakePlayer.
struct Case {
    const char* name;
    const char* path;
    ReplayTestFactory make;
};

// gtest calls this to print a parameter. Failure output then shows the case name instead of the
// struct's raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

const Case k_cases[] = {
    {"bridge", "assets/scenes/bridge.json", MakePlayer},
    {"buggy", "assets/scenes/buggy.json", MakePlayer},
    {"gears", "assets/scenes/gears.json", MakePlayer},
    {"pendulums", "assets/scenes/pendulums.json", MakePlayer},
    {"tower", "assets/scenes/tower.json", MakePlayer},
    {"demo", "assets/skyrig.json", MakeDemo},
};

class ReplayOfARun : public ::testing::TestWithParam<Case> {
protected:
    // Each case records and replays in CycleStatic mode. TearDown sets None so later tests do not
    // inherit the mode.
    void SetUp() override { SkyrigPlatform::SetMode(TargetMode::CycleStatic); }
    void TearDown() override { SkyrigPlatform::SetMode(TargetMode::None); }
};

TEST_P(ReplayOfARun, ToStep100AndOnTo300GivesTheStraightRunsWorldBitForBit) {
    const Case& c = GetParam();
    const RecordedRun run = RecordRun(c.make, SourcePath(c.path), 300);
    // states[i] is the world after step i+1, so states[99] is the world after 100 steps.
    ASSERT_EQ(run.states.size(), 300u);
    // The drag, the bomb and the edit came before step 100, more after it.
    bool grab = false, bomb = false, edit = false, later = false;
    // Checks that the recorded run has a grab, a bomb and an angular-velocity edit before step
    // 100, and at least one command at step 100 or later. This way both the replayed half and the
    // live half act on commands.
    for (const LoggedCommand& entry : run.start.commands) {
        grab = grab || (entry.command.kind == CommandKind::Grab && entry.step < 100);
        bomb = bomb || (entry.command.kind == CommandKind::LaunchBomb && entry.step < 100);
        edit = edit || (entry.command.kind == CommandKind::BodyAngularVelocity && entry.step < 100);
        later = later || entry.step >= 100;
    }
    EXPECT_TRUE(grab && bomb && edit && later);

    // Set again right before the replay, as it was set in SetUp before the recording.
    SkyrigPlatform::SetMode(TargetMode::CycleStatic);
    ReplayOutcome outcome = ReplayRun(run.start, c.make, 100);
    ASSERT_EQ(outcome.error, "");
    ASSERT_NE(outcome.test, nullptr);
    EXPECT_EQ(outcome.steps, 100);
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_EQ(outcome.test->WorldSteps(), 100);
    ASSERT_EQ(WorldBits(outcome.test->World()), run.states[99]);

    // Live from there: the commands of step 100 on, as the run gave them.
    auto* player = dynamic_cast<ScenePlayer*>(outcome.test.get());
    ASSERT_NE(player, nullptr);
    // Once the replay ends the player no longer replays, so the commands below go through Submit
    // as live input.
    EXPECT_FALSE(player->Replaying());
    size_t next = 0;
    while (next < run.start.commands.size() && run.start.commands[next].step < 100) ++next;
    for (int64_t step = 100; step < 300; ++step) {
        // Submits every command logged for this step before ApplyQueued and the step, in log
        // order, as the run did. An empty return means the command was accepted.
        for (; next < run.start.commands.size() && run.start.commands[next].step == step; ++next)
            ASSERT_EQ(player->Submit(run.start.commands[next].command, &outcome.settings), "");
        player->ApplyQueued();
        player->StepWithoutDrawing(&outcome.settings);
        // `step` counts steps already taken, so after taking one more the world must equal
        // states[step].
        ASSERT_EQ(WorldBits(player->World()), run.states[size_t(step)])
            << c.name << ": the worlds part at step " << step + 1;
    }
    // Every logged command was submitted exactly once.
    EXPECT_EQ(next, run.start.commands.size());
    // The continued test's log is the run's, with the run's first settings: a recording of it
    // replays too.
    const CommandLog& log = player->Commands();
    ASSERT_EQ(log.Entries().size(), run.start.commands.size());
    for (size_t i = 0; i < log.Entries().size(); ++i) {
        EXPECT_EQ(log.Entries()[i].step, run.start.commands[i].step) << i;
        EXPECT_EQ(log.Entries()[i].command.kind, run.start.commands[i].command.kind) << i;
    }
    // log.start keeps the settings the run started with, even if later commands changed the rate.
    EXPECT_EQ(log.start.hz, run.start.settings.hz);
    EXPECT_EQ(log.start.enableSleep, run.start.settings.enableSleep);
}

TEST_P(ReplayOfARun, ACheckAgainstTheRecordingPassesEveryStepAndOneThatDiffersStopsThere) {
    const Case& c = GetParam();
    const RecordedRun run = RecordRun(c.make, SourcePath(c.path), 120);
    SkyrigPlatform::SetMode(TargetMode::CycleStatic);
    ReplayOutcome outcome = ReplayRun(run.start, c.make, 120, RecordingCheck(run.recording));
    ASSERT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.difference, "");
    EXPECT_EQ(outcome.steps, 120);

    // A check that sees a difference at step 37: the replay stops there with its message.
    std::vector<int64_t> checked;
    SkyrigPlatform::SetMode(TargetMode::CycleStatic);
    // The check is called after each step with the count of steps taken, starting at 1. An empty
    // string means "go on"; any text stops the replay and becomes `difference`.
    outcome = ReplayRun(run.start, c.make, 120, [&](int64_t step, ::Test& test) {
        checked.push_back(step);
        EXPECT_EQ(test.WorldSteps(), step);
        return step == 37 ? "step 37: body " + BodyLabel(test, 1) + " angle" : std::string();
    });
    EXPECT_EQ(outcome.error, "");
    ASSERT_NE(outcome.test, nullptr);
    EXPECT_EQ(outcome.steps, 37);
    EXPECT_EQ(outcome.test->WorldSteps(), 37);
    EXPECT_EQ(WorldBits(outcome.test->World()), run.states[36]);
    EXPECT_EQ(outcome.difference.rfind("step 37: body ", 0), 0u) << outcome.difference;
    // 37 calls, the first with step 1: the check never runs before a step.
    ASSERT_EQ(checked.size(), 37u);
    EXPECT_EQ(checked.front(), 1);
}

INSTANTIATE_TEST_SUITE_P(SampleScenesAndDemo, ReplayOfARun, ::testing::ValuesIn(k_cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Names each instance after its case. The names are plain lowercase
                             // words, as gtest requires.
                             return std::string(info.param.name);
                         });

class ReplayRefusal : public ::testing::Test {
protected:
    // Recorded afresh for each test of this fixture: 60 steps of the tower scene.
    RecordedRun run = RecordRun(MakePlayer, SourcePath("assets/scenes/tower.json"), 60);
};

TEST_F(ReplayRefusal, ProgressIsToldEveryStepAndFalseCancels) {
    std::vector<std::pair<int64_t, int64_t>> told;
    ReplayOutcome outcome =
        ReplayRun(run.start, MakePlayer, 50, {}, [&](int64_t done, int64_t total) {
            told.emplace_back(done, total);
            return done < 20;
        });
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.test, nullptr);
    EXPECT_EQ(outcome.steps, 20);
    ASSERT_EQ(told.size(), 20u);
    EXPECT_EQ(told.front(), std::make_pair(int64_t{1}, int64_t{50}));
    EXPECT_EQ(told.back(), std::make_pair(int64_t{20}, int64_t{50}));
}

TEST_F(ReplayRefusal, ALogThatCannotReplayTheRunIsAnErrorAndNoWorld) {
    struct Spoil {
        const char* what;
        void (*spoil)(RunStart&);
        const char* message;
    };
    // Each row spoils one part of a copy of the start. The error must contain `message`, and no
    // test may be returned.
    const Spoil spoils[] = {
        {"log over its budget", [](RunStart& s) { s.canReplay = false; }, "is not whole"},
        {"steps going back", [](RunStart& s) { s.commands.back().step = 0; },
         "cannot replay: command"},
        {"a command on a body that is not there",
         [](RunStart& s) {
             Command edit(CommandKind::BodyAngularVelocity);
             edit.body = 100000;
             s.commands.insert(s.commands.begin(), LoggedCommand{0, edit});
         },
         "there is no such body"},
        {"an AdoptRead without its text",
         [](RunStart& s) {
             s.commands.push_back(LoggedCommand{50, Command(CommandKind::AdoptRead)});
         },
         "adopts 1 reads"},
        {"a scene text that cannot be read", [](RunStart& s) { s.sceneText = "{ not json"; },
         "cannot read the scene the run started from"},
    };
    for (const Spoil& spoil : spoils) {
        RunStart start = run.start;
        spoil.spoil(start);
        // Run for all 60 recorded steps so every spoiled command is reached.
        const ReplayOutcome outcome = ReplayRun(start, MakePlayer, 60);
        EXPECT_EQ(outcome.test, nullptr) << spoil.what;
        EXPECT_NE(outcome.error.find(spoil.message), std::string::npos)
            << spoil.what << ": " << outcome.error;
    }
}

TEST_F(ReplayRefusal, ARunWhoseLogOutgrewItsBudgetDoesNotReplay) {
    // Room for a few commands: the drag's moves overflow it.
    const RecordedRun over = RecordRun(MakePlayer, SourcePath("assets/scenes/tower.json"), 60,
                                       "scene", 8 * sizeof(LoggedCommand));
    ASSERT_FALSE(over.start.canReplay);
    const ReplayOutcome outcome = ReplayRun(over.start, MakePlayer, 60);
    EXPECT_EQ(outcome.test, nullptr);
    EXPECT_NE(outcome.error.find("cannot replay the run"), std::string::npos) << outcome.error;
}

TEST_F(ReplayRefusal, TheSceneIsReadFromTheTextNotTheFile) {
    // The file holds another scene now; the run's text still gives the run's world.
    TempDir folder("skyrig-replay-text");
    RunStart start = run.start;
    start.scenePath = folder.path() + "/tower.json";
    // The file at the recorded path now holds gears. The tower world still comes out, so the path
    // is never read.
    ASSERT_TRUE(WriteText(start.scenePath, ReadText(SourcePath("assets/scenes/gears.json"))));
    const ReplayOutcome outcome = ReplayRun(start, MakePlayer, 60);
    ASSERT_EQ(outcome.error, "");
    EXPECT_EQ(WorldBits(outcome.test->World()), run.states.back());
}

TEST(ReplayOfASceneWithItsOwnSwitches, GivesTheRunsWorldAndLog) {
    // A world that may not sleep and steps without warm starting: taking its switches is part
    // of the run's log, once.
    TempDir folder("skyrig-replay-switches");
    std::string text = ReadText(SourcePath("assets/scenes/tower.json"));
    // The search strings must match the asset's spacing exactly, or the ASSERT stops the test. The
    // replace lengths, 19 and 21, are the lengths of the two searched strings.
    const size_t sleep = text.find("\"allowSleep\" : true");
    ASSERT_NE(sleep, std::string::npos);
    text.replace(sleep, 19, "\"allowSleep\" : false");
    const size_t warm = text.find("\"warmStarting\" : true");
    ASSERT_NE(warm, std::string::npos);
    text.replace(warm, 21, "\"warmStarting\" : false");
    const std::string path = folder.path() + "/switches.json";
    ASSERT_TRUE(WriteText(path, text));
    const RecordedRun run = RecordRun(MakePlayer, path, 120);

    const ReplayOutcome outcome = ReplayRun(run.start, MakePlayer, 120);
    ASSERT_EQ(outcome.error, "");
    EXPECT_EQ(WorldBits(outcome.test->World()), run.states.back());
    // The scene's own switches come back as the replay's settings.
    EXPECT_EQ(outcome.settings.enableSleep, 0);
    EXPECT_EQ(outcome.settings.enableWarmStarting, 0);
    const CommandLog& log = outcome.test->Commands();
    ASSERT_EQ(log.Entries().size(), run.start.commands.size());
    for (size_t i = 0; i < log.Entries().size(); ++i)
        EXPECT_EQ(log.Entries()[i].command.kind, run.start.commands[i].command.kind) << i;
    EXPECT_EQ(log.start.enableWarmStarting, run.start.settings.enableWarmStarting);
}

TEST(ReplayOnAWorkerThread, GivesTheSameWorldAndLeavesOtherPlayersAsTheyAre) {
    const RecordedRun run = RecordRun(MakePlayer, SourcePath("assets/scenes/buggy.json"), 90);
    ReplayOutcome outcome;
    // The replay runs wholly on another thread. After join, `outcome` is read only on this one.
    std::thread worker([&] { outcome = ReplayRun(run.start, MakePlayer, 90); });
    worker.join();
    ASSERT_EQ(outcome.error, "");
    EXPECT_EQ(WorldBits(outcome.test->World()), run.states.back());
    // A player made during a replay is world-only.
    EXPECT_TRUE(dynamic_cast<ScenePlayer&>(*outcome.test).WorldOnly());
    // The scope ended with the replay: a player made now is an ordinary one.
    TempDir folder("skyrig-replay-thread");
    ASSERT_TRUE(WriteText(folder.path() + "/empty.json", "{}"));
    // A player made after the worker's replay, on this thread, is not world-only.
    EXPECT_FALSE(ScenePlayer(folder.path() + "/empty.json").WorldOnly());
}

TEST(BodyLabel, NamesANamedBodyAndNumbersAnUnnamedOne) {
    // Within this scope the player is world-only. It also spares the test the display setup an
    // ordinary player would want.
    ScenePlayer::WorldOnlyScope worldOnly;
    ScenePlayer player(SourcePath("assets/scenes/tower.json"));
    const std::vector<b2Body*> bodies = BodiesInFileOrder(player.World());
    int table = -1;
    for (size_t i = 0; i < bodies.size(); ++i)
        if (player.BodyName(bodies[i]) == "table") table = int(i);
    ASSERT_GE(table, 0);
    // A named body is shown by its name in single quotes. Any index without a name, even -1 or one
    // past the bodies, is '#' and the number.
    EXPECT_EQ(BodyLabel(player, table), "'table'");
    EXPECT_EQ(BodyLabel(player, -1), "#-1");
    EXPECT_EQ(BodyLabel(player, 100000), "#100000");
}

}  // namespace
