// The headless run in this process: once it returns, the shell is shut down, so nothing of the run
// (a scene read still under way, the window) outlives it.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "HeadlessDriver.h"
#include "Shell.h"
#include "TempDir.h"

using namespace skyrig;

namespace {

TEST(HeadlessDriver, ShutsTheShellDownBeforeItReturnsEvenWithAReadUnderWay) {
    TempDir dir("skyrig-headless-driver");
    ASSERT_FALSE(dir.path().empty());
    const std::string scene = dir.path() + "/ball.json";
    std::ofstream(scene) << R"({"gravity": {"x": 0, "y": -10}, "body": [{"type": 2, "awake": true,
        "fixture": [{"density": 1, "circle": {"radius": 1}}]}]})";

    HeadlessOptions options;
    options.scenes = {scene};
    options.steps = 3;
    std::string error;
    // F5 before the last frame starts a read away from the frame that the run never takes.
    ASSERT_TRUE(ParseKeyList("F5@2", &options.keys, &error)) << error;
    static char program[] = "skyrig-headless";
    EXPECT_EQ(RunHeadlessProgram(options, program), 0);

    EXPECT_EQ(Shell().test, nullptr);
    EXPECT_EQ(Shell().mainWindow, 0);
}

}  // namespace
