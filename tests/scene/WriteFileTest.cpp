// writeToFile replaces a file only with a complete new one.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SceneTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file at p into a string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class WriteFile : public ::testing::Test {
protected:
    // Each process gets its own directory under gtest's temporary directory. The directory is
    // removed first so that nothing left from an earlier run is counted as a stray. The world gets
    // one dynamic body at (1, 2), which the read-back checks expect.
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("scene_write_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(1, 2);
        world.CreateBody(&bd);
    }
    // Removes the whole directory, including anything a failing test left.
    void TearDown() override { fs::remove_all(dir); }

    // Names in dir other than the ones given: left-over temporary files.
    std::vector<std::string> strays(std::initializer_list<std::string> known) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            // Any entry not among the known names is reported.
            if (std::find(known.begin(), known.end(), name) == known.end()) out.push_back(name);
        }
        return out;
    }

    fs::path dir;
    b2World world{b2Vec2(0, -10)};
    // false selects the hex float mode, as the two writers of TheFileHoldsTheSameTextAsTheString
    // show.
    Worldsnap snap{false};
};

TEST_F(WriteFile, WritesTheStyledTextAndReplacesAnOldFile) {
    const fs::path target = dir / "scene.json";
    // An existing file with other contents, so the write must replace it.
    std::ofstream(target) << "old contents";
    ASSERT_TRUE(snap.writeToFile(&world, target.c_str()));
    const std::string text = slurp(target);
    // The stream writer's layout: brackets on their own line, three-space indent.
    EXPECT_NE(text.find("\n   \"body\" : \n   [\n      {"), std::string::npos) << text;
    // Compared as parsed values.
    EXPECT_EQ(parseJson(text), parseJson(snap.writeToString(&world)));
    // No temporary file is left beside the target.
    EXPECT_TRUE(strays({"scene.json"}).empty());
    std::string error;
    std::unique_ptr<b2World> back(snap.readFromFile(target.c_str(), error));
    ASSERT_TRUE(back) << error;
    // The read-back world holds the body SetUp made.
    EXPECT_EQ(back->GetBodyList()->GetPosition(), b2Vec2(1, 2));
}

// A file and a string are one writer's text, byte for byte, in both float modes.
TEST_F(WriteFile, TheFileHoldsTheSameTextAsTheString) {
    // Both float modes: false writes hex.json, true writes decimal.json.
    for (const bool decimal : {false, true}) {
        Worldsnap writer(decimal);
        const fs::path target = dir / (decimal ? "decimal.json" : "hex.json");
        ASSERT_TRUE(writer.writeToFile(&world, target.c_str()));
        EXPECT_EQ(slurp(target), writer.writeToString(&world)) << (decimal ? "decimal" : "hex");
    }
}

TEST_F(WriteFile, KeepsTheModeOfTheFileItReplaces) {
    const fs::path target = dir / "scene.json";
    std::ofstream(target) << "old";
    // 0640 is not what a newly created file would usually get, so the check shows the old file's
    // mode was carried over.
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(snap.writeToFile(&world, target.c_str()));
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    // Only the permission bits are compared.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(WriteFile, WritesThroughASymbolicLink) {
    const fs::path real = dir / "real.json";
    const fs::path link = dir / "link.json";
    std::ofstream(real) << "old";
    fs::create_symlink(real, link);
    ASSERT_TRUE(snap.writeToFile(&world, link.c_str()));
    // The link is still a link and was not replaced by a regular file, and the new text went to
    // the file it points to.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(parseJson(slurp(real)), parseJson(snap.writeToString(&world)));
}

struct FailCase {
    const char* name;
    const char* relativeTarget;  // under the test directory
    const char* reason;          // the system's words for what went wrong
};

// Adds the parameter interface to the WriteFile fixture, so each row reuses its directory, world
// and writer.
class WriteFileFailure : public WriteFile, public ::testing::WithParamInterface<FailCase> {};

TEST_P(WriteFileFailure, ReturnsFalseAndLeavesNothingBehind) {
    // plain.txt is a file used as a parent directory, sub/inner is a directory used as a target,
    // and sub/keep.json must not be touched.
    std::ofstream(dir / "plain.txt") << "a file, not a directory";
    fs::create_directories(dir / "sub" / "inner");
    std::ofstream(dir / "sub" / "keep.json") << "precious";
    const fs::path target = dir / GetParam().relativeTarget;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(snap.writeToFile(&world, target.c_str()));
    const std::string out = testing::internal::GetCapturedStdout();
    // rfind from position 0 returning 0 means the output starts with this prefix. The prefix
    // begins "Could not open", so the failure happens when the file is opened.
    EXPECT_EQ(out.rfind("Could not open file " + target.string() + " for writing (", 0), 0u) << out;
    EXPECT_NE(out.find(GetParam().reason), std::string::npos) << out;
    // No temporary file is left in dir, and the loop below checks that none is left in sub either.
    EXPECT_TRUE(strays({"plain.txt", "sub"}).empty());
    EXPECT_EQ(slurp(dir / "plain.txt"), "a file, not a directory");
    EXPECT_EQ(slurp(dir / "sub" / "keep.json"), "precious");
    for (const auto& e : fs::directory_iterator(dir / "sub"))
        EXPECT_TRUE(e.path().filename() == "inner" || e.path().filename() == "keep.json")
            << e.path();
}

// The three rows expect the system's messages for a missing directory, a parent that is a file,
// and a target that is a directory.
const FailCase kFailures[] = {
    {"missingDirectory", "no/such/dir/scene.json", "No such file or directory"},
    {"parentIsAFile", "plain.txt/scene.json", "Not a directory"},
    {"targetIsADirectory", "sub/inner", "Is a directory"},
};

INSTANTIATE_TEST_SUITE_P(Table, WriteFileFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// A snapshot on a full disk said "(the reason is on standard output)"; the caller now gets the
// reason itself and nothing is printed.
TEST_F(WriteFile, AFullDiskGivesItsReasonToTheCaller) {
    std::string reason;
    testing::internal::CaptureStdout();
    // /dev/full opens but fails every write with "No space left on device", so the message starts
    // "Could not write" rather than "Could not open". Given the reason parameter, the writer puts
    // its message there and prints nothing.
    EXPECT_FALSE(snap.writeToFile(&world, "/dev/full", &reason));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(reason.rfind("Could not write file /dev/full (", 0), 0u) << reason;
    EXPECT_NE(reason.find("No space left on device"), std::string::npos) << reason;
}

TEST_F(WriteFile, UnwritableDirectoryFails) {
    // Root can write into a directory whatever its mode bits, so the test would not fail.
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    fs::create_directories(dir / "locked");
    // Read and search but no write, so no file can be created inside.
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(snap.writeToFile(&world, (dir / "locked" / "scene.json").c_str()));
    // The printed reason is discarded; only the result matters here.
    testing::internal::GetCapturedStdout();
    // Write permission is restored before the check and so that TearDown can remove the directory.
    fs::permissions(dir / "locked", fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(dir / "locked"));
}

TEST_F(WriteFile, AWriteThatFailsPartWayKeepsTheOldFile) {
    // A file size limit makes the write fail after the temporary file was opened.
    const fs::path target = dir / "scene.json";
    std::ofstream(target) << "old contents";
    // Two hundred more bodies make the text longer than the 1024-byte limit set below.
    for (int i = 0; i < 200; ++i) {
        b2BodyDef bd;
        bd.position.Set(static_cast<float>(i) * 0.37f, 1.5f);
        world.CreateBody(&bd);
    }
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 1024;
    // With SIGXFSZ ignored, going past the limit makes the write fail with "File too large"
    // instead of killing the test process.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    testing::internal::CaptureStdout();
    const bool ok = snap.writeToFile(&world, target.c_str());
    // The limit and the handler are restored straight after the call, before any assertion that
    // could end the test early.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(ok);
    EXPECT_EQ(out.rfind("Could not write file " + target.string() + " (", 0), 0u) << out;
    EXPECT_NE(out.find("File too large"), std::string::npos) << out;
    // The target still holds its old contents, and the partly written temporary file is gone.
    EXPECT_EQ(slurp(target), "old contents");
    EXPECT_TRUE(strays({"scene.json"}).empty());
}

}  // namespace
