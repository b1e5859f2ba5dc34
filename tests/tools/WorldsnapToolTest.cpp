// Runs bin/worldsnap as scene authors do and checks its exit codes and outputs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SceneTestSupport.h"
#include "ToolRun.h"

namespace fs = std::filesystem;

namespace {

using RunResult = ToolResult;

// Each test gets a fresh scratch directory, which TearDown deletes with everything the test wrote
// there, and the program is built or found once per test in SetUp before any run.
class WorldsnapTool : public ::testing::Test {
protected:
    void SetUp() override {
        tool = BuildProgram("worldsnap");
        // The process id in the name keeps test processes that run at the same time from sharing,
        // or deleting, each other's scene files.
        dir = fs::path(::testing::TempDir()) / ("worldsnap_tool_" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Overwrites any earlier file of the same name in dir. The temporary stream closes at the end
    // of the statement, so the file is complete before the tool reads it.
    fs::path scene(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p) << text;
        return p;
    }

    // Runs the tool with stdout into a file in dir, or into stdoutTarget when given.
    RunResult run(const std::string& args, const std::string& stdoutTarget = "") {
        return RunTool(tool, args, dir, stdoutTarget);
    }

    fs::path tool, dir;
};

// Body 0 is static with one edge; body 1 is dynamic with a circle and a polygon whose three points
// lie on y = 0. Joint 1 welds body 1 to itself. Only the edge, the circle and the revolute joint
// survive, hence "fixtures 2 joints 1", while both images count.
const char* kScene = R"({"body": [
    {"type": 0, "fixture": [{"edge": {"vertex1": {"x": -5, "y": 0}, "vertex2": {"x": 5, "y": 0}}}]},
    {"type": 2, "position": {"x": 0, "y": 3}, "massData-mass": 1,
     "fixture": [{"density": 1, "circle": {"radius": 0.5}},
                 {"polygon": {"vertices": {"x": [0, 1, 2], "y": [0, 0, 0]}}}]}],
  "joint": [{"type": "revolute", "bodyA": 0, "bodyB": 1}, {"type": "weld", "bodyA": 1, "bodyB": 1}],
  "image": [{"name": "a", "renderOrder": 1}, {"name": "b"}]})";

// Skipped fixtures and joints only warn on stderr: the exit status stays 0 and the counts still go
// to stdout.
TEST_F(WorldsnapTool, CheckPrintsTheCountsAndWarnings) {
    const RunResult r = run("check " + scene("s.json", kScene).string());
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "bodies 2 fixtures 2 joints 1 images 2\n");
    EXPECT_EQ(r.err,
              "body 1 fixture 1: polygon is degenerate (its points are collinear); fixture "
              "skipped\n"
              "joint 1: \"bodyA\" and \"bodyB\" are the same body; joint skipped\n");
}

// The default output must equal what the library writer, built with false, produces for the same
// text. "--decimal" changes only how numbers are spelt, not the image count, and may come before
// or after the file name.
TEST_F(WorldsnapTool, WritePrintsTheSceneInEitherFloatMode) {
    const fs::path p = scene("s.json", kScene);
    const RunResult hex = run("write " + p.string());
    EXPECT_EQ(hex.code, 0);
    Worldsnap snap(false);
    std::unique_ptr<b2World> world = readOk(snap, kScene);
    EXPECT_EQ(hex.out, snap.writeToString(world.get()));
    EXPECT_NE(hex.out.find("\"40400000\""), std::string::npos);  // y = 3 as hex

    const RunResult decimal = run("write --decimal " + p.string());
    EXPECT_EQ(decimal.code, 0);
    EXPECT_EQ(decimal.out.find("\"40400000\""), std::string::npos);
    EXPECT_NE(decimal.out.find("\"y\" : 3.0"), std::string::npos) << decimal.out;
    EXPECT_EQ(parseJson(decimal.out)["image"].size(), 2u);
    EXPECT_EQ(run("write " + p.string() + " --decimal").out, decimal.out);
}

// Every failed read exits 1 with nothing on stdout. The open failure carries the system's error
// text, and the invalid scene names the body and key. The parse error's wording comes from the
// JSON reader, so only its prefix is checked.
TEST_F(WorldsnapTool, FailedReadsExitWithOneAndTheReason) {
    const RunResult missing = run("check " + (dir / "none.json").string());
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "Could not open file '" + (dir / "none.json").string() +
                               "' for reading: No such file or directory\n");

    const fs::path bad = scene("bad.json", R"({"body": [{"angle": "nope"}]})");
    const RunResult invalid = run("write " + bad.string());
    EXPECT_EQ(invalid.code, 1);
    EXPECT_EQ(invalid.out, "");
    EXPECT_EQ(invalid.err, "Invalid scene '" + bad.string() +
                               "' : body 0: \"angle\" is not eight hexadecimal digits\n");

    const RunResult unparsable = run("check " + scene("junk.json", "{,}").string());
    EXPECT_EQ(unparsable.code, 1);
    EXPECT_EQ(unparsable.err.rfind("Failed to parse '", 0), 0u);
}

// The cases are no verb, an unknown verb, a missing file, an extra argument, an unknown flag and a
// repeated flag. Each exits 2, prints nothing on stdout and names the help option on stderr.
TEST_F(WorldsnapTool, WrongUsageExitsWithTwoAndPointsToTheUsage) {
    const fs::path p = scene("s.json", "{}");
    const std::vector<std::string> usages = {"",
                                             "frobnicate",
                                             "check",
                                             "check " + p.string() + " extra",
                                             "write",
                                             "write " + p.string() + " --hex",
                                             "write --decimal --decimal " + p.string()};
    for (const std::string& args : usages) {
        const RunResult r = run(args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_NE(r.err.find("(see worldsnap --help)"), std::string::npos) << args;
    }
}

// Help is a successful run: it goes to stdout with status 0 and an empty stderr.
TEST_F(WorldsnapTool, HelpDescribesEveryVerb) {
    const RunResult r = run("--help");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    for (const char* text : {"worldsnap check FILE", "worldsnap write FILE [--decimal]",
                             "worldsnap run FILE --steps N -o OUT.json [--hz F] [--decimal]",
                             "bitmap", "bodies B fixtures F joints J images I", "Exit status"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
}

// Standard output on a full disk: every verb that prints says so on stderr and fails, whatever
// the size of what it printed; a run that prints nothing there is not affected.
TEST_F(WorldsnapTool, AFailedWriteOfStandardOutputIsReported) {
    const std::string p = scene("s.json", kScene).string();
    const std::string complaint =
        "worldsnap: cannot write to standard output: No space left on device\n";
    struct Case {
        std::string args;
        int code;
        bool complains;
    };
    // A verb that prints to stdout turns a failed write into status 1 and the complaint. A missing
    // file fails before anything is printed, so it exits 1 without the complaint, and a usage
    // error keeps status 2.
    const Case cases[] = {
        {"--help", 1, true},
        {"check " + p, 1, true},
        {"write " + p, 1, true},  // several kilobytes: fails while printing
        {"write --decimal " + p, 1, true},
        {"check " + (dir / "none.json").string(), 1, false},
        {"frobnicate", 2, false},
    };
    for (const Case& c : cases) {
        // Every write to /dev/full fails with "No space left on device", whatever its size.
        const RunResult r = run(c.args, "/dev/full");
        EXPECT_EQ(r.code, c.code) << c.args;
        const bool complained = r.err.find(complaint) != std::string::npos;
        EXPECT_EQ(complained, c.complains) << c.args << ": " << r.err;
    }
    // The check verb's warnings still come first, the complaint last.
    const RunResult r = run("check " + p, "/dev/full");
    // Measuring from the last occurrence to the end of stderr proves the complaint is the final
    // text, after the check verb's warnings.
    EXPECT_EQ(r.err.size() - r.err.rfind(complaint), complaint.size()) << r.err;
    EXPECT_NE(r.err.find("joint skipped"), std::string::npos) << r.err;
}

}  // namespace

namespace {

// Findings come in scene order: world keys, then each body with its fixtures, then each image. A
// misspelt key gets the nearest known key as a suggestion. Any finding makes the exit status 1,
// but the counts are still printed.
TEST_F(WorldsnapTool, StrictCheckReportsWhatTheAuthorMayNotHaveMeant) {
    const fs::path p = scene("typos.json", R"({"gravity": {"x": 0, "y": -10}, "allowSleeps": true,
      "body": [
        {"type": 2, "positon": {"x": 1, "y": 2}, "fixture": [{"density": 1, "circle": {"radius": 1}}]},
        {"type": 2, "awake": true, "fixture": [{"friction": 0.5, "circle": {"radius": 1}}]}],
      "image": [{"file": "missing.png", "body": 1, "scale": 1},
                {"file": "missing.png", "center": 0, "scale": 1, "opacty": 0.5}]})");
    const RunResult r = run("check --strict " + p.string());
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "bodies 2 fixtures 2 joints 0 images 2\n");
    EXPECT_EQ(r.err,
              "world: unknown key \"allowSleeps\" (did you mean \"allowSleep\"?)\n"
              "body 0: unknown key \"positon\" (did you mean \"position\"?)\n"
              "body 0: dynamic body starts asleep (\"awake\" is missing)\n"
              "body 0 fixture 0: no \"friction\": it slides without any (0)\n"
              "body 1: dynamic body's fixtures have no \"density\": it gets a mass of 1 and "
              "cannot turn\n"
              "image 0: picture \"missing.png\" cannot be used: No such file or directory\n"
              "image 1: unknown key \"opacty\" (did you mean \"opacity\"?)\n"
              "image 1: picture \"missing.png\" cannot be used: No such file or directory\n");
    // Without the flag: the counts, no findings.
    const RunResult plain = run("check " + p.string());
    // Without --strict the same file is accepted silently, so the findings depend only on the
    // flag.
    EXPECT_EQ(plain.code, 0);
    EXPECT_EQ(plain.err, "");
}

// What --strict reports, case by case: the line it prints (empty: nothing) and its exit status.
struct StrictCase {
    // Names the case in the failure trace.
    const char* what;
    const char* scene;
    // An empty line means no particular line is looked for.
    const char* line;
    int code;
};

// A dynamic body with density, friction and "awake", so it adds no strict finding of its own. It
// is spliced in wherever a case's scene says BALL.
const char* kBall = R"("type": 2, "awake": true, "fixture": [{"density": 1, "friction": 0.5,
                       "circle": {"radius": 1}}])";

// Skipped items, the degenerate polygon and the one-body weld, exit 1 under --strict with no extra
// line asserted. The two world-fixed pictures, one with corners and one with a centre, must pass
// with an empty stderr.
const StrictCase kStrictCases[] = {
    {"a skipped degenerate polygon",
     R"({"body": [{"type": 0, "fixture": [{"friction": 1,
         "polygon": {"vertices": {"x": [0, 1, 2], "y": [0, 0, 0]}}}]}]})",
     "", 1},
    {"a skipped joint on one body",
     R"({"body": [{BALL}], "joint": [{"type": "weld", "bodyA": 0, "bodyB": 0}]})", "", 1},
    {"a misspelt key in a circle",
     R"({"body": [{"type": 0, "fixture": [{"friction": 1, "circle": {"raduis": 2}}]}]})",
     "body 0 fixture 0: unknown key \"circle.raduis\" (did you mean \"radius\"?)", 1},
    {"a capital letter in a position", R"({"body": [{BALL, "position": {"x": 1, "Y": 2}}]})",
     "body 0: unknown key \"position.Y\" (did you mean \"y\"?)", 1},
    {"a key of another joint type",
     R"({"body": [{"type": 0}, {BALL}], "joint": [{"type": "wheel", "bodyA": 0, "bodyB": 1,
         "localAxisA": {"x": 0, "y": 1}, "lowerLimit": 1}]})",
     "joint 0: unknown key \"lowerLimit\"", 1},
    {"a misspelt key in a vertex array",
     R"({"body": [{"type": 0, "fixture": [{"friction": 1,
         "chain": {"vertices": {"x": [0, 1], "y": [0, 0], "z": [1, 1]}}}]}]})",
     "body 0 fixture 0: unknown key \"chain.vertices.z\"", 1},
    {"a picture record without scale", R"({"body": [{BALL}], "image": [{"body": 0, "center": 0}]})",
     "image 0: no \"scale\": drawn with no size", 1},
    {"a dynamic body whose fixtures have no density",
     R"({"body": [{"type": 2, "awake": true, "fixture": [{"friction": 1,
         "circle": {"radius": 1}}]}]})",
     "body 0: dynamic body's fixtures have no \"density\": it gets a mass of 1 and cannot turn", 1},
    {"a world-fixed picture record with corners",
     R"({"image": [{"body": -1, "scale": 2, "corners": {"x": [0, 2, 2, 0], "y": [0, 0, 2, 2]}}]})",
     "", 0},
    {"a world-fixed picture record centred in the world",
     R"({"image": [{"center": {"x": 1, "y": 2}, "scale": 2}]})", "", 0},
};

// Only the first BALL in a scene is replaced. Every case rewrites case.json, so cases cannot see
// each other's files.
TEST_F(WorldsnapTool, StrictCheckCases) {
    for (const StrictCase& c : kStrictCases) {
        SCOPED_TRACE(c.what);
        std::string text = c.scene;
        const size_t ball = text.find("BALL");
        if (ball != std::string::npos) text.replace(ball, 4, kBall);
        const RunResult r = run("check --strict " + scene("case.json", text).string());
        EXPECT_EQ(r.code, c.code) << r.err;
        // The expected line must end with a newline in stderr. Cases with no line and status 1
        // leave stderr unchecked.
        if (*c.line) {
            EXPECT_NE(r.err.find(std::string(c.line) + "\n"), std::string::npos) << r.err;
        } else if (c.code == 0) {
            EXPECT_EQ(r.err, "");
        }
    }
}

// The hand-written sample of the format document passes the strict check.
TEST_F(WorldsnapTool, TheHandWrittenSampleIsCleanUnderStrict) {
    // The sample's location is read from the environment variable, so the test depends on it being
    // set.
    const std::string sample =
        std::string(std::getenv("SKYRIG_SOURCE_DIR")) + "/docs/examples/handmade.json";
    const RunResult r = run("check --strict " + sample);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "bodies 4 fixtures 4 joints 1 images 1\n");
    EXPECT_EQ(r.err, "");
}

}  // namespace
