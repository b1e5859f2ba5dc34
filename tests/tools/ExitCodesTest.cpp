// Every command-line program's exit codes and streams, a table each: --help and -h print the
// usage on standard output and exit 0; a usage error says on one line of standard error what was
// wrong and to see --help, and exits 2; a failure of the work exits 1 with its reason on standard
// error; -o - writes to standard output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ToolRun.h"

namespace fs = std::filesystem;

namespace {

struct Case {
    std::string args;
    int code;
    std::string outStart;  // standard output starts with this ("" : must be empty)
    std::string errStart;  // standard error starts with this ("" : must be empty)
};

class ExitCodes : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("exit_codes_" + std::to_string(getpid()));
        fs::create_directories(dir);
        std::ofstream(dir / "ball.json")
            << R"({"body": [{"type": 2, "fixture": [{"density": 1, "circle": {"radius": 1}}]}]})";
        std::ofstream(dir / "broken.json") << "{\"body\": [";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs each case from dir; $D in the arguments stands for dir.
    void Check(const char* program, const std::vector<Case>& cases) {
        const fs::path tool = BuildProgram(program);
        for (const Case& c : cases) {
            std::string args = c.args;
            for (size_t at; (at = args.find("$D")) != std::string::npos;)
                args.replace(at, 2, dir.string());
            SCOPED_TRACE(std::string(program) + " " + args);
            const ToolResult r = RunTool(tool, args, dir);
            EXPECT_EQ(r.code, c.code) << r.err;
            if (c.outStart.empty())
                EXPECT_EQ(r.out, "");
            else
                EXPECT_EQ(r.out.rfind(c.outStart, 0), 0u) << r.out;
            if (c.errStart.empty())
                EXPECT_EQ(r.err, "");
            else
                EXPECT_EQ(r.err.rfind(c.errStart, 0), 0u) << r.err;
            // A usage error is one line: what was wrong, and where the usage is.
            if (c.code == 2) {
                EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
                const std::string pointer = std::string("(see ") + program + " --help)\n";
                EXPECT_TRUE(r.err.size() >= pointer.size() &&
                            r.err.compare(r.err.size() - pointer.size(), pointer.size(), pointer) ==
                                0)
                    << r.err;
            }
        }
    }

    fs::path dir;
};

TEST_F(ExitCodes, Worldsnap) {
    Check(
        "worldsnap",
        {
            {"--help", 0, "Usage: worldsnap VERB", ""},
            {"-h", 0, "Usage: worldsnap VERB", ""},
            {"run --help", 0, "Usage: worldsnap VERB", ""},
            {"", 2, "", "worldsnap: no verb given (see worldsnap --help)\n"},
            {"frobnicate", 2, "", "worldsnap: unknown verb 'frobnicate' (see worldsnap --help)\n"},
            {"check", 2, "", "worldsnap: check needs one scene file (see worldsnap --help)\n"},
            {"write $D/ball.json --frob", 2, "", "worldsnap: write: unexpected argument"},
            {"run $D/ball.json -o $D/x.json", 2, "", "worldsnap: run: --steps N is required"},
            {"bitmap a.bmp", 2, "", "worldsnap: bitmap needs a picture file"},
            {"check $D/ball.json", 0, "bodies 1 fixtures 1 joints 0 images 0\n", ""},
            {"check $D/broken.json", 1, "", "Failed to parse"},
            {"check $D/missing.json", 1, "", "Could not open file"},
            {"run $D/ball.json --steps 1 -o -", 0, "{", ""},
            {"run $D/ball.json --steps 1 -o /nonexistent/x.json", 1, "",
             "worldsnap run: Could not open file /nonexistent/x.json for writing ("},
            {"bitmap $D/ball.json $D/out.png", 1, "", "worldsnap: cannot load picture"},
        });
    EXPECT_FALSE(fs::exists(dir / "-"));
    EXPECT_FALSE(fs::exists(dir / "out.png"));
}

TEST_F(ExitCodes, SkyrigHeadless) {
    // None of these cases opens a window.
    Check(
        "skyrig-headless",
        {
            {"--help", 0, "usage: skyrig-headless", ""},
            {"-h", 0, "usage: skyrig-headless", ""},
            {"--frobnicate", 2, "",
             "skyrig-headless: unknown option '--frobnicate' (see skyrig-headless --help)\n"},
            {"-x", 2, "", "skyrig-headless: unknown argument '-x' (see skyrig-headless --help)\n"},
            {"--steps", 2, "",
             "skyrig-headless: missing value after --steps (see skyrig-headless --help)\n"},
            {"$D/broken.json --steps 1 --png $D/out.png", 1, "",
             "skyrig-headless: cannot read the scene: Failed to parse"},
            {"--dir $D --steps 1 --png $D/out.png", 1, "",
             "skyrig-headless: cannot read the scene: Could not open file 'skyrig.json'"},
        });
    EXPECT_FALSE(fs::exists(dir / "out.png"));
}

TEST_F(ExitCodes, Assetgen) {
    Check("assetgen",
          {
              {"--help", 0, "usage: assetgen OUTDIR", ""},
              {"-h", 0, "usage: assetgen OUTDIR", ""},
              {"", 2, "", "assetgen: no output folder given (see assetgen --help)\n"},
              {"--frob", 2, "", "assetgen: unknown option '--frob' (see assetgen --help)\n"},
              {"$D/a $D/b", 2, "", "assetgen: give one output folder"},
              {"$D/no/such/folder", 1, "", "assetgen: could not write"},
          });
    EXPECT_FALSE(fs::exists("--help"));
}

TEST_F(ExitCodes, Skyrig) {
    Check("skyrig", {
                        {"--help", 0, "usage: skyrig", ""},
                        {"-h", 0, "usage: skyrig", ""},
                        {"--frob", 2, "", "skyrig: unknown option '--frob' (see skyrig --help)\n"},
                        {"--dir", 2, "", "skyrig: --dir needs a folder (see skyrig --help)\n"},
                    });
}

}  // namespace
