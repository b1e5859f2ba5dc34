// What a game programmer gets: the Release build installed into a temporary prefix (libraries,
// headers, package files, the worldsnap tool), the examples built there with find_package and
// with pkg-config, as a user would, and run. The prefix is made once for the whole program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "PictureFile.h"
#include "PngWriter.h"
#include "TempDir.h"
#include "ToolRun.h"

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

struct Shell {
    int code = -1;
    std::string output;  // standard output and error together
};

// Runs a command line through the shell with both streams into `log`.
Shell RunShell(const std::string& command, const fs::path& log) {
    const std::string line = "(" + command + ") >" + Quoted(log) + " 2>&1";
    const int status = std::system(line.c_str());
    Shell result;
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = SlurpFile(log);
    return result;
}

std::string EnvOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// The two builds of the examples: with the CMake package and with the pkg-config files.
enum class Build { Cmake, PkgConfig };
const char* NameOf(Build build) {
    return build == Build::Cmake ? "find_package" : "pkg-config";
}
void PrintTo(Build build, std::ostream* out) {
    *out << NameOf(build);
}

// The prefix and the examples' two builds, made once before the first test.
struct Prefix {
    std::unique_ptr<TempDir> work;
    fs::path root, source;
    Shell install, cmakeBuild, makeBuild;
};
Prefix g_prefix;

fs::path PkgConfigDir() {
    return g_prefix.root / "lib" / "pkgconfig";
}

class InstallAndBuild : public ::testing::Environment {
public:
    void SetUp() override {
        g_prefix.work = std::make_unique<TempDir>("skyrig-install");
        const fs::path work = g_prefix.work->path();
        g_prefix.root = work / "prefix";
        g_prefix.source = EnvOr("SKYRIG_SOURCE_DIR", "");
        const std::string release = EnvOr("SKYRIG_RELEASE_DIR", "");
        if (work.empty() || release.empty() || g_prefix.source.empty()) {
            g_prefix.install.output =
                "no temporary folder, or SKYRIG_RELEASE_DIR or "
                "SKYRIG_SOURCE_DIR not set";
            return;
        }

        g_prefix.install =
            RunShell("cmake --install " + Quoted(release) + " --prefix " + Quoted(g_prefix.root),
                     work / "install.log");
        if (g_prefix.install.code != 0) return;

        const fs::path examples = g_prefix.source / "examples";
        const std::string warnings = "-Wall -Wextra -Werror";
        g_prefix.cmakeBuild =
            RunShell("cmake -S " + Quoted(examples) + " -B " + Quoted(work / "cmake") +
                         " -DCMAKE_PREFIX_PATH=" + Quoted(g_prefix.root) + " -DCMAKE_CXX_FLAGS='" +
                         warnings + "' && cmake --build " + Quoted(work / "cmake"),
                     work / "cmake.log");

        // A Makefile user copies the examples and runs make.
        fs::create_directories(work / "make");
        for (const char* file : {"Makefile", "step_scene.cpp", "draw_pictures.cpp"})
            fs::copy_file(examples / file, work / "make" / file);
        g_prefix.makeBuild = RunShell("make -C " + Quoted(work / "make") +
                                          " PKG_CONFIG_PATH=" + Quoted(PkgConfigDir()) +
                                          " CXXFLAGS='-O1 " + warnings + "'",
                                      work / "make.log");
    }

    void TearDown() override { g_prefix.work.reset(); }
};

::testing::Environment* const g_installAndBuild =
    ::testing::AddGlobalTestEnvironment(new InstallAndBuild);

class InstalledTree : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(g_prefix.install.code, 0)
            << "cmake --install of the Release build failed (make test builds what it installs "
               "there):\n"
            << g_prefix.install.output;
        work = g_prefix.work->path();
    }

    // The example program of that build; the test fails when that build failed.
    static fs::path Example(Build build, const char* name) {
        const Shell& built = build == Build::Cmake ? g_prefix.cmakeBuild : g_prefix.makeBuild;
        EXPECT_EQ(built.code, 0) << NameOf(build) << " build of the examples:\n" << built.output;
        return fs::path(g_prefix.work->path()) / (build == Build::Cmake ? "cmake" : "make") / name;
    }

    // Runs an example; the pkg-config build has no run path, so it is told where the libraries
    // are, as its user would.
    static ToolResult RunExample(Build build, const char* name, const std::string& args,
                                 const fs::path& dir) {
        const fs::path program = Example(build, name);
        const std::string environment =
            build == Build::PkgConfig ? "LD_LIBRARY_PATH=" + Quoted(g_prefix.root / "lib") + " "
                                      : "";
        return RunTool(environment + Quoted(program), args, dir);
    }

    fs::path work;
};

// The headers of the installed libraries' include folders in this source tree.
std::set<std::string> PublicHeaders(const fs::path& source) {
    std::set<std::string> names;
    for (const char* folder :
         {"scene/include", "scene/limits/include", "scene/jointnames/include", "images/include",
          "images/picture/include", "images/bitmap/include", "images/gl/include", "glview/include"})
        for (const auto& entry : fs::directory_iterator(source / folder))
            if (entry.path().extension() == ".h") names.insert(entry.path().filename().string());
    return names;
}

TEST_F(InstalledTree, InstallsExactlyThePublicHeadersUnderOneFolder) {
    std::set<std::string> installed;
    for (const auto& entry : fs::directory_iterator(g_prefix.root / "include"))
        EXPECT_EQ(entry.path().filename(), "worldsnap") << "outside include/worldsnap: " << entry;
    for (const auto& entry : fs::directory_iterator(g_prefix.root / "include" / "worldsnap"))
        installed.insert(entry.path().filename().string());
    EXPECT_EQ(installed, PublicHeaders(g_prefix.source));
    EXPECT_EQ(installed.count("Worldsnap.h"), 1u);
}

TEST_F(InstalledTree, EachHeaderCompilesOnItsOwn) {
    const std::string flags =
        "$(PKG_CONFIG_PATH=" + Quoted(PkgConfigDir()) + " pkg-config --cflags worldsnap-imagegl)";
    for (const auto& entry : fs::directory_iterator(g_prefix.root / "include" / "worldsnap")) {
        const std::string name = entry.path().filename().string();
        const fs::path unit = work / "header.cpp";
        std::ofstream(unit) << "#include <worldsnap/" << name << ">\n";
        const Shell compiled = RunShell(
            "c++ -std=c++17 -Wall -Wextra -Werror -fsyntax-only " + flags + " " + Quoted(unit),
            work / "header.log");
        EXPECT_EQ(compiled.code, 0) << name << ":\n" << compiled.output;
    }
}

TEST_F(InstalledTree, SharedLibrariesCarryTheirMajorVersionAsSoname) {
    const fs::path lib = g_prefix.root / "lib";
    for (const std::string name :
         {"libworldsnap", "libworldsnap-pictures", "libworldsnap-imagegl"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::is_regular_file(lib / (name + ".so.1.0.0")));
        EXPECT_EQ(fs::read_symlink(lib / (name + ".so.1")), name + ".so.1.0.0");
        EXPECT_EQ(fs::read_symlink(lib / (name + ".so")), name + ".so.1");
        const Shell dynamic =
            RunShell("readelf -d " + Quoted(lib / (name + ".so.1.0.0")), work / "elf.log");
        EXPECT_NE(dynamic.output.find("Library soname: [" + name + ".so.1]"), std::string::npos)
            << dynamic.output;
    }
}

// The renderer is an optional component: the scene library, the picture library and the tool
// installed without it work, and the tool needs no OpenGL. `worldsnap replay`, which replays a
// run through the program's own player, comes with the renderer and says so when it is missing.
TEST_F(InstalledTree, TheToolWorksWithoutTheOptionalRendererComponent) {
    const fs::path core = work / "core";
    const Shell installed = RunShell("cmake --install " + Quoted(EnvOr("SKYRIG_RELEASE_DIR", "")) +
                                         " --prefix " + Quoted(core) + " --component worldsnap",
                                     work / "core.log");
    ASSERT_EQ(installed.code, 0) << installed.output;
    EXPECT_FALSE(fs::exists(core / "lib" / "libworldsnap-imagegl.so.1"));
    const fs::path tool = core / "bin" / "worldsnap";
    const Shell dynamic = RunShell("readelf -d " + Quoted(tool), work / "elf.log");
    for (const char* library : {"imagegl", "libGL", "libOpenGL", "glut", "libGLU", "libX11"})
        EXPECT_EQ(dynamic.output.find(library), std::string::npos) << library << dynamic.output;

    const fs::path scene = g_prefix.source / "assets" / "scenes" / "bridge.json";
    const ToolResult checked = RunTool(tool, "check " + Quoted(scene), work);
    EXPECT_EQ(checked.code, 0) << checked.err;
    const ToolResult replayed = RunTool(tool, "replay " + Quoted(work / "run.skyrec"), work);
    EXPECT_EQ(replayed.code, 1);
    EXPECT_NE(replayed.err.find("worldsnap-replay"), std::string::npos) << replayed.err;
    EXPECT_NE(replayed.err.find("imagegl"), std::string::npos) << replayed.err;

    // With the renderer installed too, replay runs: here it reaches the missing file.
    const ToolResult full =
        RunTool(g_prefix.root / "bin" / "worldsnap", "replay " + Quoted(work / "run.skyrec"), work);
    EXPECT_EQ(full.code, 1);
    EXPECT_EQ(full.err.find("worldsnap-replay"), std::string::npos) << full.err;
    EXPECT_NE(full.err.find("run.skyrec"), std::string::npos) << full.err;
}

// The renderer, and only the renderer, brings OpenGL; the static link line brings the picture
// decoders' libraries.
TEST_F(InstalledTree, PkgConfigFilesNameTheLibrariesAndWhatTheyNeed) {
    struct Case {
        const char* query;
        std::vector<std::string> present, absent;
    };
    const Case cases[] = {
        {"--libs worldsnap",
         {"-lworldsnap-pictures -lworldsnap", "-lbox2d", "-ljsoncpp"},
         {"-lGL", "-lpng16", "-ljpeg", "-lworldsnap-imagegl"}},
        {"--static --libs worldsnap", {"-lworldsnap", "-lpng16", "-ljpeg"}, {"-lGL"}},
        {"--libs worldsnap-imagegl", {"-lworldsnap-imagegl", "-lworldsnap", "-lGL"}, {}},
    };
    for (const Case& c : cases) {
        const Shell flags =
            RunShell("PKG_CONFIG_PATH=" + Quoted(PkgConfigDir()) + " pkg-config " + c.query,
                     work / "pc.log");
        ASSERT_EQ(flags.code, 0) << c.query << ": " << flags.output;
        const std::string line = " " + flags.output.substr(0, flags.output.find('\n')) + " ";
        for (const std::string& flag : c.present)
            EXPECT_NE(line.find(" " + flag + " "), std::string::npos) << c.query << ": " << line;
        for (const std::string& flag : c.absent)
            EXPECT_EQ(line.find(" " + flag + " "), std::string::npos) << c.query << ": " << line;
    }
}

// find_package(Worldsnap VERSION): any 1.x is served by 1.0.0, no other major version is.
TEST_F(InstalledTree, CmakePackageAcceptsOnlyItsMajorVersion) {
    struct Case {
        const char* asked;
        bool found;
    };
    const Case cases[] = {
        {"1.0", true}, {"1", true}, {"1.1", false}, {"0.9", false}, {"2.0", false}};
    const fs::path probe = work / "probe";
    fs::create_directories(probe);
    std::ofstream(probe / "CMakeLists.txt")
        << "cmake_minimum_required(VERSION 3.18)\nproject(probe CXX)\n"
           "find_package(Worldsnap ${ASKED} CONFIG REQUIRED COMPONENTS imagegl)\n"
           "foreach(t scene pictures imagegl)\n"
           "  if(NOT TARGET Worldsnap::${t})\n    message(FATAL_ERROR \"no Worldsnap::${t}\")\n"
           "  endif()\nendforeach()\n";
    for (const Case& c : cases) {
        const fs::path build = probe / c.asked;
        const Shell configured =
            RunShell("cmake -S " + Quoted(probe) + " -B " + Quoted(build) + " -DASKED=" + c.asked +
                         " -DCMAKE_PREFIX_PATH=" + Quoted(g_prefix.root),
                     probe / "log");
        EXPECT_EQ(configured.code == 0, c.found) << "asked " << c.asked << ":\n"
                                                 << configured.output;
    }
}

class InstalledExamples : public InstalledTree, public ::testing::WithParamInterface<Build> {};

// The example steps as `worldsnap run` does; the installed tool finds its libraries itself.
TEST_P(InstalledExamples, SteppedWorldEqualsWorldsnapRunBitForBit) {
    for (const char* scene : {"buggy.json", "bridge.json"}) {
        SCOPED_TRACE(scene);
        const fs::path input = g_prefix.source / "assets" / "scenes" / scene;
        const fs::path mine = work / "example.json", tool = work / "tool.json";
        fs::remove(mine);
        fs::remove(tool);
        const ToolResult stepped =
            RunExample(GetParam(), "step_scene", Quoted(input) + " 90 " + Quoted(mine), work);
        ASSERT_TRUE(stepped.exited(0)) << stepped.err;
        EXPECT_NE(stepped.out.find("body "), std::string::npos) << stepped.out;
        const ToolResult run =
            RunTool(Quoted(g_prefix.root / "bin" / "worldsnap"),
                    "run " + Quoted(input) + " --steps 90 -o " + Quoted(tool), work);
        ASSERT_TRUE(run.exited(0)) << run.err;
        const std::string written = SlurpFile(mine);
        EXPECT_FALSE(written.empty());
        EXPECT_TRUE(written == SlurpFile(tool)) << "the example's world differs from the tool's";
    }
}

TEST_P(InstalledExamples, StepExampleReportsAnUnreadableSceneAndWritesNothing) {
    const fs::path broken = work / "broken.json", out = work / "never.json";
    std::ofstream(broken) << "{\"body\": [ {\"type\": 2, ";
    const ToolResult result =
        RunExample(GetParam(), "step_scene", Quoted(broken) + " 10 " + Quoted(out), work);
    EXPECT_TRUE(result.exited(1)) << result.err;
    EXPECT_NE(result.err.find("broken.json"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(out));
}

// A body away from the origin carries a picture, red above blue, drawn with hard pixel edges:
// the frame shows it on its body, the right way up, on the example's background.
TEST_P(InstalledExamples, DrawExampleShowsThePictureOnItsBody) {
    const std::vector<std::uint8_t> blueUnderRed = {0,   0, 255, 255, 0,   0, 255, 255,
                                                    255, 0, 0,   255, 255, 0, 0,   255};
    ASSERT_TRUE(WriteRgbaPngBottomUp((work / "two.png").string(), 2, 2, blueUnderRed.data(),
                                     blueUnderRed.size()));
    std::ofstream(work / "picture.json") << R"({
  "gravity": 0,
  "body": [{"name": "sign", "type": 0, "position": {"x": 30, "y": -4},
            "fixture": [{"polygon": {"vertices": {"x": [-1, 1, 1, -1], "y": [-1, -1, 1, 1]}}}]}],
  "image": [{"name": "sign picture", "file": "two.png", "body": 0, "center": 0, "scale": 2,
             "filter": 0}]
})";
    const fs::path frame = work / "frame.png";
    fs::remove(frame);
    const ToolResult drawn =
        RunExample(GetParam(), "draw_pictures",
                   Quoted(work / "picture.json") + " " + Quoted(frame) + " 200 200", work);
    ASSERT_TRUE(drawn.exited(0)) << drawn.err;

    PictureData picture;
    std::string reason;
    ASSERT_TRUE(LoadPictureFile(frame.string(), &picture, &reason)) << reason;
    ASSERT_EQ(picture.width, 200u);
    ASSERT_EQ(picture.height, 200u);
    // Pixel (x, y) counted from the top left; the decoded rows run bottom first.
    auto rgb = [&](unsigned x, unsigned y) {
        const std::uint8_t* p = &picture.rgba[((199 - y) * 200 + x) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // The fixture's box fills the middle 80 % of the frame (a quarter more on each side).
    EXPECT_EQ(rgb(100, 60), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(rgb(100, 140), (std::vector<int>{0, 0, 255}));
    for (const auto& corner : {std::pair{5u, 5u}, std::pair{194u, 194u}}) {
        const std::vector<int> background = rgb(corner.first, corner.second);
        EXPECT_EQ(background[0], background[2]) << corner.first;
        EXPECT_LT(background[0], 40) << corner.first;
    }
}

INSTANTIATE_TEST_SUITE_P(EachBuild, InstalledExamples,
                         ::testing::Values(Build::Cmake, Build::PkgConfig),
                         [](const ::testing::TestParamInfo<Build>& info) {
                             return info.param == Build::Cmake ? std::string("FindPackage")
                                                               : std::string("PkgConfig");
                         });

}  // namespace
