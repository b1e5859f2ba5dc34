// Scene files that are not regular files are refused at once, and a file that cannot be opened
// says why. A FIFO used to block the reader in open() for ever: each read runs in a child process
// with an alarm, so a hang fails the test instead of stopping it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "SceneTestSupport.h"
#include "TempDir.h"

namespace {

// Reads the file in a child that is killed after five seconds; exits 0 when the read failed with
// a message that starts with `expected`.
[[noreturn]] void readExpectingRefusal(const std::string& path, const std::string& expected) {
    alarm(5);
    Worldsnap snap(false);
    std::string error;
    std::unique_ptr<b2World> world(snap.readFromFile(path.c_str(), error));
    if (world || error.rfind(expected, 0) != 0) {
        fprintf(stderr, "message: %s\n", error.c_str());
        std::_Exit(1);
    }
    std::_Exit(0);
}

TEST(SceneFileKind, AFifoIsRefusedWithoutWaitingForAWriter) {
    TempDir dir;
    const std::string fifo = dir.path() + "/scene.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EXIT(readExpectingRefusal(fifo, "Could not open file '" + fifo +
                                               "' for reading: it is not a regular file"),
                ::testing::ExitedWithCode(0), "");
}

TEST(SceneFileKind, ADeviceIsRefusedLikeAFifo) {
    EXPECT_EXIT(readExpectingRefusal("/dev/zero",
                                     "Could not open file '/dev/zero' for reading: "
                                     "it is not a regular file"),
                ::testing::ExitedWithCode(0), "");
}

TEST(SceneFileKind, TheMessageSaysWhyAFileCannotBeOpened) {
    TempDir dir;
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {dir.path() + "/none.json", "No such file or directory"},
        {dir.path(), "it is a folder"},
        {dir.path() + "/none/scene.json", "No such file or directory"},
    };
    for (const Case& c : cases) {
        Worldsnap snap(false);
        std::string error;
        EXPECT_EQ(snap.readFromFile(c.path.c_str(), error), nullptr);
        EXPECT_EQ(error, "Could not open file '" + c.path + "' for reading: " + c.reason);
    }
}

}  // namespace
