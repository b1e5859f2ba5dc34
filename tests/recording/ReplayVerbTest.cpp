// `worldsnap replay`: a recording replayed with --verify on this build passes and writes the
// run's world; one whose command log was altered fails at the first step that differs, naming
// the body and the field; damaged files and wrong command lines are refused with their exit
// codes. No display: the tool runs without one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordedRun.h"
#include "TempDir.h"
#include "ToolRun.h"

namespace {

class WorldsnapReplay : public ::testing::Test {
protected:
    // BuildProgram gives the tool's path. A failed ASSERT in SetUp ends the test before its body
    // runs.
    void SetUp() override {
        tool = BuildProgram("worldsnap");
        ASSERT_FALSE(folder.path().empty());
    }
    // EXPECT, not ASSERT, because the helper returns a value. The path comes back even if the
    // write failed.
    std::string Write(const RecordingFile& recording, const std::string& name) {
        const std::string path = folder.path() + "/" + name;
        std::string error;
        EXPECT_TRUE(WriteRecording(path, recording, &error)) << error;
        return path;
    }
    ToolResult Replay(const std::string& args) {
        // Runs "worldsnap replay ARGS" with the temporary folder as the working directory.
        return RunTool(tool, "replay " + args, folder.path());
    }

    // What the verifier must say of `altered`: the first step, body and field whose bits part
    // from the run's, found by comparing the worlds themselves (not the check values).
    std::string FirstDifference(const RunStart& altered) {
        std::string expected;
        const ReplayOutcome outcome =
            ReplayRun(altered, MakePlayer, run.recording.steps, [&](int64_t step, ::Test& test) {
                const std::vector<uint32_t> bits = WorldBits(test.World());
                // The state after step s is held at index s-1.
                const std::vector<uint32_t>& recorded = run.states[size_t(step - 1)];
                for (size_t i = 0; i < bits.size() && i < recorded.size(); ++i)
                    if (bits[i] != recorded[i])
                        return expected = "step " + std::to_string(step) + ": body " +
                                          BodyLabel(test, int(i / 6)) + " " +
                                          CheckFieldName(int(i % 6));
                return std::string();
            });
        EXPECT_EQ(outcome.error, "");
        return expected;
    }

    // Members start in order: this run of 240 steps on bridge is recorded before the folder and
    // before SetUp.
    RecordedRun run = RecordRun(MakePlayer, SourcePath("assets/scenes/bridge.json"), 240);
    TempDir folder{"skyrig-replay-verb"};
    std::filesystem::path tool;
};

TEST_F(WorldsnapReplay, ARecordingVerifiedOnThisBuildPassesAndWritesTheRunsWorld) {
    const std::string path = Write(run.recording, "run.skyrec");
    // The summary goes to standard output, and the world goes to end.json.
    ToolResult r = Replay(path + " --verify -o " + folder.path() + "/end.json");
    ASSERT_TRUE(r.exited(0)) << r.err;
    EXPECT_EQ(r.out, "replayed 240 steps; 240 matched the recording\n");
    EXPECT_EQ(ReadText(folder.path() + "/end.json"), run.finalWorld);

    // To standard output, and fewer steps than recorded: those are checked.
    r = Replay(path + " -o - --verify");
    ASSERT_TRUE(r.exited(0)) << r.err;
    EXPECT_EQ(r.out, run.finalWorld);
    r = Replay(path + " --steps 50 --verify");
    ASSERT_TRUE(r.exited(0)) << r.err;
    EXPECT_EQ(r.out, "replayed 50 steps; 50 matched the recording\n");
}

TEST_F(WorldsnapReplay, AnAlteredLogFailsAtTheFirstDifferingStepNamingBodyAndField) {
    struct Alteration {
        const char* what;
        CommandKind kind;
        void (*alter)(LoggedCommand&);
    };
    const Alteration alterations[] = {
        {"the spin's value changed", CommandKind::BodyAngularVelocity,
         [](LoggedCommand& c) { c.command.value = 3.5f; }},
        {"the bomb's velocity changed", CommandKind::LaunchBomb,
         [](LoggedCommand& c) { c.command.vector.x += 0.25f; }},
        {"the rate's change moved one step later", CommandKind::Hertz,
         [](LoggedCommand& c) { c.step += 1; }},
        {"the release moved one step earlier", CommandKind::Release,
         [](LoggedCommand& c) { c.step -= 1; }},
    };
    for (const Alteration& alteration : alterations) {
        RecordingFile altered = run.recording;
        LoggedCommand* found = nullptr;
        for (LoggedCommand& entry : altered.start.commands)
            if (entry.command.kind == alteration.kind && !found) found = &entry;
        ASSERT_NE(found, nullptr) << alteration.what;
        // The original step, kept before the alteration moves it.
        const int64_t at = found->step;
        alteration.alter(*found);
        const std::string expected = FirstDifference(altered.start);
        ASSERT_FALSE(expected.empty()) << alteration.what;
        // The first difference comes at the step the altered command acts on.
        EXPECT_EQ(expected.rfind("step " + std::to_string(std::min(at, found->step) + 1) + ": ", 0),
                  0u)
            << alteration.what << ": " << expected;

        const std::string out = folder.path() + "/altered.json";
        const ToolResult r = Replay(Write(altered, "altered.skyrec") + " --verify -o " + out);
        EXPECT_TRUE(r.exited(1)) << alteration.what;
        // Only the first line of standard error must equal the expected difference.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), expected) << alteration.what;
        // A failed verify writes no output file.
        EXPECT_FALSE(std::filesystem::exists(out)) << alteration.what;
        // Without --verify the altered run simply replays.
        EXPECT_TRUE(Replay(folder.path() + "/altered.skyrec").exited(0)) << alteration.what;
    }
}

TEST_F(WorldsnapReplay, DamagedFilesAndWrongCommandLinesAreRefusedWithTheirExitCodes) {
    const std::string good = Write(run.recording, "good.skyrec");
    const std::string bytes = ReadText(good);
    // Cutting 100 bytes from the end loses the trailer, so the checksum no longer matches.
    ASSERT_TRUE(WriteText(folder.path() + "/cut.skyrec", bytes.substr(0, bytes.size() - 100)));
    ASSERT_TRUE(WriteText(folder.path() + "/scene.skyrec",
                          ReadText(SourcePath("assets/scenes/gears.json"))));
    RecordingFile demo = run.recording;
    demo.testKind = "demo";
    Write(demo, "demo.skyrec");
    RecordingFile overBudget = run.recording;
    overBudget.start.canReplay = false;
    Write(overBudget, "budget.skyrec");
    RecordingFile badScene = run.recording;
    badScene.start.sceneText = "{\"body\": [ }";
    Write(badScene, "badscene.skyrec");

    struct Case {
        std::string args;
        int code;
        const char* message;
    };
    // Code 1 marks a failure while replaying or reading; code 2 marks a command line the tool
    // rejects.
    const std::string dir = folder.path();
    const Case cases[] = {
        {dir + "/cut.skyrec --verify", 1, "checksum does not match"},
        {dir + "/scene.skyrec", 1, "not a Skyrig recording"},
        {dir + "/none.skyrec", 1, "cannot open"},
        {dir, 1, "a folder, not a recording"},
        {dir + "/demo.skyrec", 1, "a recording of the demo; it replays in skyrig"},
        {dir + "/budget.skyrec", 1, "cannot replay the run"},
        {dir + "/badscene.skyrec", 1, "cannot read the scene the run started from: "},
        {good + " -o " + dir + "/no/such/folder/out.json", 1, "no/such/folder"},
        {"", 2, "replay: no recording given (see worldsnap --help)"},
        {good + " --steps -1", 2, "--steps needs a whole number"},
        {good + " --steps 12x", 2, "--steps needs a whole number"},
        {good + " --frob", 2, "unexpected argument '--frob'"},
        {good + " -o", 2, "-o needs one output file"},
        {good + " " + good, 2, "unexpected argument"},
    };
    for (const Case& c : cases) {
        const ToolResult r = Replay(c.args);
        EXPECT_TRUE(r.exited(c.code)) << c.args << ": " << r.code << " " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        // A usage error is one line; a failure starts with the tool's name (the scene reader's
        // message may take more lines).
        if (c.code == 2)
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
        else
            EXPECT_EQ(r.err.rfind("worldsnap replay: ", 0), 0u) << c.args << ": " << r.err;
    }
}

TEST_F(WorldsnapReplay, TheUsageNamesTheVerb) {
    const ToolResult r = RunTool(tool, "--help", folder.path());
    ASSERT_TRUE(r.exited(0));
    // The help text must show the verb's usage line exactly as given.
    EXPECT_NE(r.out.find("worldsnap replay FILE [--steps N] [-o OUT.json] [--verify]"),
              std::string::npos);
}

}  // namespace
