// The timeline through the real bin/skyrig-headless in a private Xvfb, on a sample scene: --seek
// shows a recorded step (another picture than the live world's, the same picture for the same
// step however it is reached), `,` and `.` move one step, and Ctrl+R runs on from a past step to
// the very world of the straight run (--save), unless something is changed after it.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "PictureFile.h"
#include "RecordingFile.h"
#include "ScenePlayer.h"
#include "TempDir.h"
#include "ToolRun.h"

namespace fs = std::filesystem;

namespace {

class HeadlessTimeline : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(m_dir.path().empty()); }
    // A run of the tower scene with `args`; the test fails unless it exits with `code`.
    ToolResult Run(const std::string& args, int code = 0) {
        const std::string scene =
            std::string(std::getenv("SKYRIG_SOURCE_DIR")) + "/assets/scenes/tower.json";
        ToolResult r = RunTool(BuildProgram("skyrig-headless"), scene + " " + args, dir());
        EXPECT_EQ(r.code, code) << args << "\n" << r.err;
        return r;
    }
    fs::path dir() const { return m_dir.path(); }
    // The picture saved as NAME.png in the test's folder, as bytes.
    std::string Picture(const std::string& args, const std::string& name) {
        Run(args + " --png " + (dir() / (name + ".png")).string());
        const std::string bytes = SlurpFile(dir() / (name + ".png"));
        EXPECT_FALSE(bytes.empty()) << name;
        return bytes;
    }
    std::string World(const std::string& args, const std::string& name) {
        Run(args + " --save " + (dir() / (name + ".json")).string());
        const std::string text = SlurpFile(dir() / (name + ".json"));
        EXPECT_FALSE(text.empty()) << name;
        return text;
    }

private:
    TempDir m_dir{"skyrig-headless-timeline"};
};

// Paused before frame 100: the first 100 frames made steps 1 to 100, each recorded.
const std::string k_paused = "--steps 112 --keys p@100";

TEST_F(HeadlessTimeline, ASeekShowsThePastAndTheSameStepTwiceTheSamePicture) {
    const std::string live = Picture(k_paused, "live");
    const std::string past = Picture(k_paused + " --seek 40@105", "past");
    EXPECT_NE(past, live);
    EXPECT_EQ(Picture(k_paused + " --seek 40@110", "again"), past);
    EXPECT_NE(Picture(k_paused + " --seek 41@110", "next"), past);
}

// A past step is drawn from the recording as the live frame drew that step: the scene's pictures
// on their bodies where the step had them, the bodies without pictures as shapes. The world's
// area matches pixel for pixel, apart from the overlay's lines at the top (the past says which
// step it shows) and the timeline bar and plots at the bottom.
TEST_F(HeadlessTimeline, APastStepLooksAsTheLiveFrameOfThatStepDid) {
    Picture("--steps 40", "live-40");
    Picture(k_paused + " --seek 40@105", "past-40");
    PictureData live, past;
    std::string why;
    ASSERT_TRUE(LoadPictureFile((dir() / "live-40.png").string(), &live, &why)) << why;
    ASSERT_TRUE(LoadPictureFile((dir() / "past-40.png").string(), &past, &why)) << why;
    ASSERT_EQ(live.width, past.width);
    ASSERT_EQ(live.height, past.height);
    // Rows come bottom first: leave out 80 rows at the bottom and 40 at the top, and the panel
    // and the Body window on the right.
    const unsigned right = 540, bottom = 80, top = live.height - 40;
    size_t differing = 0, compared = 0;
    for (unsigned y = bottom; y < top; ++y)
        for (unsigned x = 0; x < right; ++x) {
            const size_t at = (size_t(y) * live.width + x) * 4;
            ++compared;
            if (std::memcmp(&live.rgba[at], &past.rgba[at], 3) != 0) ++differing;
        }
    EXPECT_EQ(differing, 0u) << "of " << compared << " pixels";
}

TEST_F(HeadlessTimeline, CommaAndPeriodMoveOneRecordedStep) {
    const std::string step39 = Picture(k_paused + " --seek 39@105", "39");
    const std::string step41 = Picture(k_paused + " --seek 41@105", "41");
    EXPECT_EQ(Picture(k_paused + " --seek 40@105 --keys ,@107", "back"), step39);
    EXPECT_EQ(Picture(k_paused + " --seek 40@105 --keys .@107", "forward"), step41);
    // Paused and live, `,` shows the step before the newest; END comes back to the live world.
    EXPECT_EQ(Picture(k_paused + " --keys ,@105", "from-live"),
              Picture(k_paused + " --seek 99@105", "99"));
    EXPECT_EQ(Picture(k_paused + " --seek 40@105 --keys END@107", "end"),
              Picture(k_paused, "live"));
}

// The bar's Outline switch and a row of the run's outline, clicked through the driver: the list
// comes on the left, a row at a past step picks its body for the Body window (another picture),
// and the world stays as it was.
TEST_F(HeadlessTimeline, TheOutlineSwitchAndARowPickABodyWithoutChangingTheWorld) {
    const std::string outline = k_paused + " --click 146,756@102";  // the bar's "Outline"
    const std::string past = outline + " --seek 40@104";
    const std::string row = " --click 60,51@106";  // the outline's first body
    EXPECT_NE(Picture(outline, "listed"), Picture(k_paused, "plain"));
    EXPECT_NE(Picture(past + row, "picked"), Picture(past, "unpicked"));
    EXPECT_EQ(World(past + row, "picked"), World(k_paused, "plain"));
}

TEST_F(HeadlessTimeline, ASeekOfAStepNotRecordedFailsAndSaysWhatIsHeld) {
    const ToolResult r = Run(k_paused + " --seek 500@105", 1);
    EXPECT_NE(r.err.find("step 500 is not recorded before frame 105 (held: 1 to 100)"),
              std::string::npos)
        << r.err;
}

// Paused at 100, back to step 90, run from there before frame 102: frames 102 to 299 go on from
// it, 90 + 198 steps, the straight run's 288 steps bit for bit.
TEST_F(HeadlessTimeline, RunFromHereContinuesAsTheStraightRunBitForBit) {
    const std::string straight = World("--steps 288", "straight");
    const std::string branched =
        World("--steps 300 --keys p@100,ctrl+r@102 --seek 90@101", "branched");
    EXPECT_EQ(branched, straight);
    // A change after the branch gives another world.
    EXPECT_NE(World("--steps 300 --keys p@100,ctrl+r@102,ctrl+LEFT@150 --seek 90@101", "changed"),
              straight);
}

// The demo's target mode lasts from run to run and is changed by a command (key a): a branch
// after such a change replays from the mode the run started in, whatever mode the program is in
// by then, and goes on as the straight run did.
TEST_F(HeadlessTimeline, TheDemoRunsFromHereAfterItsTargetModeChanged) {
    const std::string assets = std::string(std::getenv("SKYRIG_SOURCE_DIR")) + "/assets";
    auto world = [&](const std::string& args, const std::string& name) {
        const fs::path out = dir() / (name + ".json");
        const ToolResult r =
            RunTool(BuildProgram("skyrig-headless"),
                    "--dir " + assets + " " + args + " --save " + out.string(), dir());
        EXPECT_EQ(r.code, 0) << args << "\n" << r.err;
        EXPECT_EQ(r.err.find("differs"), std::string::npos) << r.err;
        return SlurpFile(out);
    };
    const std::string straight = world("--steps 288 --keys a@50", "demo-straight");
    ASSERT_FALSE(straight.empty());
    EXPECT_EQ(world("--steps 300 --keys a@50,p@100,ctrl+r@102 --seek 90@101", "demo-branched"),
              straight);
}

Test* MakePlayer(const char* file) {
    return new ScenePlayer(file);
}

// --record writes the run (a bomb, the origin moved, the rate set, a branch from a past step)
// as a recording whose start and log replay to the check values of every step it holds.
TEST_F(HeadlessTimeline, ARecordedRunReplaysToItsCheckValues) {
    const fs::path file = dir() / "run.skyrec";
    Run("--steps 200 --set hz=45 --keys space@30,ctrl+LEFT@50,p@100,ctrl+r@102 --seek 90@101 "
        "--record " +
        file.string() + " --save " + (dir() / "end.json").string());
    RecordingFile recording;
    std::string error;
    ASSERT_TRUE(ReadRecording(file.string(), &recording, &error)) << error;
    EXPECT_EQ(recording.testKind, "scene");
    // 90 steps before the branch, then one a frame from frame 102 on.
    EXPECT_EQ(recording.steps, 90 + 98);
    bool bomb = false;
    for (const LoggedCommand& entry : recording.start.commands)
        bomb = bomb || entry.command.kind == CommandKind::LaunchBomb;
    EXPECT_TRUE(bomb);
    const ReplayOutcome outcome =
        ReplayRun(recording.start, MakePlayer, recording.steps, RecordingCheck(recording));
    ASSERT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.difference, "");
    EXPECT_EQ(outcome.steps, recording.steps);

    // Opened on the timeline, the recording is replayed to its last step, paused there (the
    // world the run ended with), with every step on the timeline.
    const ToolResult opened = RunTool(
        BuildProgram("skyrig-headless"),
        file.string() + " --steps 3 --seek 40@1 --save " + (dir() / "opened.json").string(), dir());
    ASSERT_EQ(opened.code, 0) << opened.err;
    EXPECT_EQ(SlurpFile(dir() / "opened.json"), SlurpFile(dir() / "end.json"));

    // The demo's run is recorded as the demo's.
    const ToolResult r =
        RunTool(BuildProgram("skyrig-headless"),
                "--dir " + std::string(std::getenv("SKYRIG_SOURCE_DIR")) +
                    "/assets --steps 60 --record " + (dir() / "demo.skyrec").string(),
                dir());
    ASSERT_EQ(r.code, 0) << r.err;
    RecordingFile demo;
    ASSERT_TRUE(ReadRecording((dir() / "demo.skyrec").string(), &demo, &error)) << error;
    EXPECT_EQ(demo.testKind, "demo");
    EXPECT_EQ(demo.steps, 60);

    // An output that cannot be written fails the run with the reason.
    const ToolResult bad = Run("--steps 2 --record " + (dir() / "no" / "run.skyrec").string(), 1);
    EXPECT_NE(bad.err.find("skyrig-headless: could not write the recording"), std::string::npos)
        << bad.err;
}

// A recording that cannot be read is reported as a recording, with the reader's reason, never as
// a scene that is not JSON; nothing runs.
TEST_F(HeadlessTimeline, ADamagedRecordingIsRefusedWithTheRecordingsReason) {
    const fs::path file = dir() / "run.skyrec";
    Run("--steps 30 --record " + file.string());
    const std::string bytes = SlurpFile(file);
    ASSERT_GT(bytes.size(), 200u);
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    std::string flipped = bytes;
    flipped[150] = char(flipped[150] ^ 0x40);
    const Case cases[] = {
        {"flipped.skyrec", flipped, "damaged or truncated (its checksum does not match"},
        {"cut.skyrec", bytes.substr(0, bytes.size() / 2), "damaged or truncated"},
        {"header.skyrec", bytes.substr(0, 10), "the file ends too soon (truncated)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::ofstream out(dir() / c.name, std::ios::binary);
            out << c.bytes;
        }
        const ToolResult r = RunTool(BuildProgram("skyrig-headless"),
                                     (dir() / c.name).string() + " --steps 2", dir());
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("skyrig-headless: cannot open the recording: " +
                             (dir() / c.name).string() + ": " + c.reason),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.err.find("parse"), std::string::npos) << r.err;
    }
}

}  // namespace
