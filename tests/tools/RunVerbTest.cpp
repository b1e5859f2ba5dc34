// `worldsnap run` reads a scene, steps its world and writes the result; and no file the fuzzers
// keep as seeds makes reading and stepping fault.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ToolRun.h"
#include "Worldsnap.h"

namespace fs = std::filesystem;

namespace {

using RunResult = ToolResult;

Json::Value parse(const std::string& text) {
    Json::Value v;
    Json::Reader reader;
    EXPECT_TRUE(reader.parse(text, v, true)) << text.substr(0, 200);
    return v;
}

float floatOf(const Json::Value& v) {
    return v.isString() ? Worldsnap::hexToFloat(v.asString()) : v.asFloat();
}

const char* kFallingBall = R"({"gravity": {"x": 0, "y": -10}, "body": [
    {"type": 2, "awake": true, "name": "ball", "position": {"x": 0, "y": 10},
     "fixture": [{"density": 1, "circle": {"radius": 0.5}}]}],
    "image": [{"name": "sky", "body": -1, "scale": 2}]})";

class WorldsnapRun : public ::testing::Test {
protected:
    void SetUp() override {
        tool = BuildProgram("worldsnap");
        dir = fs::path(::testing::TempDir()) / ("worldsnap_run_" + std::to_string(getpid()));
        fs::create_directories(dir);
        ball = dir / "ball.json";
        std::ofstream(ball) << kFallingBall;
    }
    void TearDown() override { fs::remove_all(dir); }

    RunResult run(const std::string& args) { return RunTool(tool, args, dir); }

    fs::path tool, dir, ball;
};

TEST_F(WorldsnapRun, StepsTheWorldAndWritesItWithItsImages) {
    const fs::path out = dir / "out.json";
    const RunResult r = run("run " + ball.string() + " --steps 60 -o " + out.string());
    ASSERT_TRUE(r.exited(0)) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    const Json::Value scene = parse(SlurpFile(out));
    const Json::Value& body = scene["body"][0];
    EXPECT_EQ(body["name"].asString(), "ball");
    // One second of free fall from y = 10: about 5 m lower, moving down at about 10 m/s.
    EXPECT_NEAR(floatOf(body["position"]["y"]), 5.0f, 0.2f);
    EXPECT_NEAR(floatOf(body["linearVelocity"]["y"]), -10.0f, 0.2f);
    EXPECT_TRUE(body["position"]["y"].isString());  // hexadecimal by default
    EXPECT_EQ(scene["image"][0]["name"].asString(), "sky");

    // Half the rate: the same number of steps covers two seconds.
    const fs::path slow = dir / "slow.json";
    ASSERT_TRUE(run("run " + ball.string() + " --hz 30 --steps 60 -o " + slow.string()).exited(0));
    EXPECT_NEAR(floatOf(parse(SlurpFile(slow))["body"][0]["position"]["y"]), -10.0f, 0.5f);
}

// Standard output and a file get the same text: one writer for both.
TEST_F(WorldsnapRun, StandardOutputAndAFileGetTheSameText) {
    for (const std::string mode : {"", " --decimal"}) {
        const fs::path out = dir / "same.json";
        const std::string args = "run " + ball.string() + " --steps 30" + mode;
        ASSERT_TRUE(run(args + " -o " + out.string()).exited(0));
        const RunResult toStdout = run(args + " -o -");
        ASSERT_TRUE(toStdout.exited(0)) << toStdout.err;
        EXPECT_EQ(toStdout.out, SlurpFile(out)) << mode;
    }
}

TEST_F(WorldsnapRun, DecimalModeAndZeroStepsWriteTheSceneAsRead) {
    const fs::path out = dir / "out.json";
    ASSERT_TRUE(
        run("run --decimal " + ball.string() + " -o " + out.string() + " --steps 0").exited(0));
    const Json::Value scene = parse(SlurpFile(out));
    EXPECT_TRUE(scene["body"][0]["position"]["y"].isNumeric());
    EXPECT_EQ(scene["body"][0]["position"]["y"].asFloat(), 10.0f);
}

TEST_F(WorldsnapRun, WrongArgumentsAreAUsageErrorAndWriteNothing) {
    const std::string b = ball.string(), o = (dir / "out.json").string();
    const std::string cases[] = {
        "run",
        "run " + b,
        "run " + b + " --steps 5",
        "run " + b + " -o " + o,
        "run --steps 5 -o " + o,
        "run " + b + " --steps -1 -o " + o,
        "run " + b + " --steps 1.5 -o " + o,
        "run " + b + " --steps x -o " + o,
        "run " + b + " --steps 99999999999999999999 -o " + o,
        "run " + b + " --steps 5 --steps 6 -o " + o,
        "run " + b + " --steps 5 -o " + o + " --hz 0",
        "run " + b + " --steps 5 -o " + o + " --hz nan",
        "run " + b + " --steps 5 -o " + o + " --hz 1e9",
        "run " + b + " --steps 5 -o " + o + " --hz",
        "run " + b + " --steps 5 -o",
        "run " + b + " --steps 5 -o " + o + " --decimal --decimal",
        "run " + b + " " + b + " --steps 5 -o " + o,
        "run " + b + " --steps 5 -o " + o + " --fast",
    };
    for (const std::string& args : cases) {
        const RunResult r = run(args);
        EXPECT_TRUE(r.exited(2)) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_EQ(r.err.rfind("worldsnap: run: ", 0), 0u) << args << "\n" << r.err;
        EXPECT_NE(r.err.find("(see worldsnap --help)"), std::string::npos) << args;
        EXPECT_FALSE(fs::exists(o)) << args;
    }
}

TEST_F(WorldsnapRun, AnUnreadableSceneGivesTheReadersMessage) {
    const fs::path bad = dir / "bad.json", out = dir / "out.json";
    std::ofstream(bad) << R"({"body": [{"position": {"x": 1e7}}]})";
    const RunResult r = run("run " + bad.string() + " --steps 1 -o " + out.string());
    EXPECT_TRUE(r.exited(1));
    EXPECT_EQ(r.err, "Invalid scene '" + bad.string() +
                         "' : body 0: \"position.x\" is out of range (more than 1e+06 from 0)\n");
    EXPECT_FALSE(fs::exists(out));

    const RunResult missing =
        run("run " + (dir / "none.json").string() + " --steps 1 -o " + out.string());
    EXPECT_TRUE(missing.exited(1));
    EXPECT_EQ(missing.err.rfind("Could not open file '", 0), 0u);
}

// A body that leaves the region the scene format holds used to be written into a file the reader
// refused; now the run stops at that step with exit 1, names the body and writes nothing.
TEST_F(WorldsnapRun, AWorldLeavingTheRegionStopsTheRunAndWritesNothing) {
    const char* source = std::getenv("SKYRIG_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const fs::path in = fs::path(source) / "tests/scene/faults/fast-body-at-bound.json";
    const fs::path out = dir / "out.json";
    const RunResult r = run("run " + in.string() + " --steps 60 -o " + out.string());
    EXPECT_TRUE(r.exited(1));
    EXPECT_EQ(r.err,
              "body 0 left the region the scene format holds (position (1e+06, 0)) at "
              "step 2; it was taken out of the simulation\n"
              "worldsnap run: " +
                  in.string() + " stopped at step 2; nothing written\n");
    EXPECT_FALSE(fs::exists(out));
}

// Every seed of every fuzzer, read and stepped for five seconds: a world or a clean refusal.
TEST_F(WorldsnapRun, NoFuzzSeedMakesReadingOrSteppingFault) {
    const char* source = std::getenv("SKYRIG_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    int files = 0, stepped = 0;
    for (const auto& area : fs::directory_iterator(fs::path(source) / "fuzz")) {
        const fs::path corpus = area.path() / "corpus";
        if (!fs::is_directory(corpus)) continue;
        for (const auto& entry : fs::directory_iterator(corpus)) {
            if (!entry.is_regular_file()) continue;
            ++files;
            const fs::path out = dir / "out.json";
            const RunResult r =
                run("run '" + entry.path().string() + "' --steps 300 -o " + out.string());
            EXPECT_TRUE(r.exited(0) || r.exited(1)) << entry.path() << "\n" << r.err;
            if (r.exited(0)) {
                ++stepped;
                // What it writes, it reads.
                EXPECT_TRUE(run("check " + out.string()).exited(0)) << entry.path();
            }
            fs::remove(out);
        }
    }
    EXPECT_GT(files, 0);
    EXPECT_GT(stepped, 0);
}

// Every sample scene runs for ten seconds and comes back as a scene that reads cleanly, with all
// its bodies, joints and pictures.
TEST_F(WorldsnapRun, EverySampleSceneRunsAndWritesAWholeScene) {
    const char* source = std::getenv("SKYRIG_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    int scenes = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(source) / "assets" / "scenes")) {
        if (entry.path().extension() != ".json") continue;
        ++scenes;
        const fs::path out = dir / "settled.json";
        const RunResult r =
            run("run '" + entry.path().string() + "' --steps 600 -o " + out.string());
        ASSERT_TRUE(r.exited(0)) << entry.path() << "\n" << r.err;
        EXPECT_EQ(r.err, "") << entry.path();
        const RunResult before = run("check '" + entry.path().string() + "'");
        const RunResult after = run("check " + out.string());
        ASSERT_TRUE(before.exited(0) && after.exited(0)) << after.err;
        // "bodies B fixtures F joints J images I": nothing lost on the way.
        EXPECT_EQ(after.out, before.out) << entry.path();
        EXPECT_EQ(after.err, "") << entry.path();
        fs::remove(out);
    }
    EXPECT_GE(scenes, 3);
}

}  // namespace
