// F12: the frame just drawn as a PNG in the current folder, under a name never taken before.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "ShellFixture.h"

using namespace skyrig;

namespace {

// A fixed broken-down local time keeps the file names predictable; std::tm counts tm_year from
// 1900 and tm_mon from zero, and the fields not set are zero.
std::tm FixedTime() {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 8;
    t.tm_sec = 9;
    return t;
}

// Returns the file's bytes as they are; a file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Runs a shell command and returns its standard output, or an empty string if popen fails.
std::string Capture(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// A fresh folder, the current one while the test runs.
class InTemporaryFolder : public ::testing::Test {
protected:
    // Saves the working folder, then makes a new one under /tmp and moves into it, so screenshots
    // land in a folder with nothing else in it.
    void SetUp() override {
        ResetView();
        ASSERT_NE(getcwd(m_home, sizeof m_home), nullptr);
        // mkdtemp fills in the X's in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/skyrig-screenshot-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        ASSERT_EQ(chdir(m_folder.c_str()), 0);
    }
    // Goes back to the saved folder before deleting the temporary one, and clears noticeFrames so
    // a screenshot's notice does not show in a later test.
    void TearDown() override {
        EXPECT_EQ(chdir(m_home), 0);
        EXPECT_EQ(system(("rm -rf " + m_folder).c_str()), 0);
        Shell().noticeFrames = 0;
    }
    char m_home[4096];
    std::string m_folder;
};

}  // namespace

// The first try carries no suffix; try N from 2 on adds "-N" before the extension.
TEST(ScreenshotName, StampsTheLocalTimeAndNumbersLaterTries) {
    EXPECT_EQ(ScreenshotName(FixedTime(), 1), "skyrig-20240305-070809.png");
    EXPECT_EQ(ScreenshotName(FixedTime(), 2), "skyrig-20240305-070809-2.png");
    EXPECT_EQ(ScreenshotName(FixedTime(), 13), "skyrig-20240305-070809-13.png");
}

// Existing files are skipped, never overwritten; the name that is claimed is created as an empty
// file.
TEST_F(InTemporaryFolder, ClaimingTakesTheFirstFreeNameAndLeavesExistingFilesAlone) {
    std::ofstream("skyrig-20240305-070809.png") << "older";
    std::ofstream("skyrig-20240305-070809-2.png") << "old";
    std::string path, error;
    ASSERT_TRUE(ClaimScreenshotFile(".", FixedTime(), &path, &error)) << error;
    EXPECT_EQ(path, "./skyrig-20240305-070809-3.png");
    EXPECT_EQ(ReadAll(path), "");
    EXPECT_EQ(ReadAll("skyrig-20240305-070809.png"), "older");
    EXPECT_EQ(ReadAll("skyrig-20240305-070809-2.png"), "old");
    // A link named like the next screenshot is taken too: never followed, never written through.
    ASSERT_EQ(symlink("elsewhere.png", "skyrig-20240305-070809-4.png"), 0);
    ASSERT_TRUE(ClaimScreenshotFile(".", FixedTime(), &path, &error)) << error;
    EXPECT_EQ(path, "./skyrig-20240305-070809-5.png");
    // The link's target still does not exist, so the claim did not open a file through the link.
    EXPECT_NE(access("elsewhere.png", F_OK), 0);
}

TEST_F(InTemporaryFolder, F12SavesTheFrameJustDrawnAndSaysWhere) {
    RunShellFrames(2);
    // The pixels are read after two frames, so the file must hold the frame the window shows.
    const std::vector<uint8_t> shown = ReadWindowPixels();
    KeyboardSpecial(GLUT_KEY_F12, 0, 0);
    KeyboardSpecialUp(GLUT_KEY_F12, 0, 0);

    const std::string notice = Shell().notice;
    const std::string prefix = "Screenshot saved as " + m_folder + "/skyrig-";
    ASSERT_EQ(notice.rfind(prefix, 0), 0u) << notice;
    const std::string path = notice.substr(notice.find(m_folder));
    // The length fixes the name to the time stamp with no "-N" suffix, as the first screenshot in
    // an empty folder.
    EXPECT_EQ(path.size(), m_folder.size() + std::string("/skyrig-YYYYMMDD-HHMMSS.png").size());
    // The image must match the 1024 by 768 window that ResetView sets.
    EXPECT_EQ(Capture("identify -format '%w %h %m' " + path + " 2>&1"), "1024 768 PNG");
    // convert decodes the file to raw 8-bit RGB, which is then compared byte for byte with the
    // window's pixels.
    const std::string decoded = Capture("convert " + path + " -depth 8 rgb:- 2>/dev/null");
    EXPECT_TRUE(decoded == std::string(shown.begin(), shown.end()))
        << "the picture is not the frame the window showed";

    // A second press in the same second takes the next name.
    KeyboardSpecial(GLUT_KEY_F12, 0, 0);
    KeyboardSpecialUp(GLUT_KEY_F12, 0, 0);
    EXPECT_EQ(Shell().notice.rfind("Screenshot saved as " + m_folder + "/skyrig-", 0), 0u);
    EXPECT_NE(Shell().notice, notice);
    // Two files in the folder: the second press did not overwrite the first.
    EXPECT_EQ(Capture("ls " + m_folder + " | wc -l"), "2\n");
}

TEST_F(InTemporaryFolder, AFolderThatCannotTakeTheFileGetsTheReasonAndTheShellRunsOn) {
    // The current folder is gone: nothing can be created in it.
    ASSERT_EQ(rmdir(m_folder.c_str()), 0);
    KeyboardSpecial(GLUT_KEY_F12, 0, 0);
    KeyboardSpecialUp(GLUT_KEY_F12, 0, 0);
    EXPECT_EQ(Shell().notice.rfind("No screenshot: cannot create ./skyrig-", 0), 0u)
        << Shell().notice;
    // The notice carries the system's reason for the failure.
    EXPECT_NE(Shell().notice.find("No such file or directory"), std::string::npos)
        << Shell().notice;
    // The notice stays up for k_noticeFrames frames, and each drawn frame counts it down by one.
    EXPECT_EQ(Shell().noticeFrames, k_noticeFrames);
    RunShellFrames(2);
    EXPECT_EQ(Shell().noticeFrames, k_noticeFrames - 2);
}
