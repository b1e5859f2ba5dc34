// ReplaceFileContents against every kind of target, each case checking what is left on disk:
// contents, file type, mode, links, and that no temporary file stays behind in the folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FileReplace.h"

namespace fs = std::filesystem;

namespace {

// kOld is longer than kNew. A replacement that wrote in place without cutting the file would leave
// the old tail behind and fail the content checks.
const std::string kNew = "new contents\n";
const std::string kOld = "the old contents, longer than the new\n";

// Where the replacement runs. A read-only folder stops no root process, so that case runs in a
// child that has given up root for the "nobody" user; a write that fails part-way runs in a
// child whose file size limit is smaller than the bytes.
enum class Runner { kHere, kUnprivileged, kSmallFileLimit };

// kFileLimit is the child's file size limit in bytes. The part-way case writes 8 × 1024 = 8192
// bytes, so the write runs past the limit.
constexpr rlim_t kFileLimit = 1024;
constexpr uid_t kNobody = 65534;

// Carries the same result whether ReplaceFileContents ran in this process or its report came back
// from a child.
struct Outcome {
    bool ok = false;
    std::string error;
};

// Reads the whole file as bytes. On a FIFO the call blocks until the writer closes, and on a
// missing file it yields an empty string.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Uses lstat, so links are examined themselves rather than followed. A missing path records a
// non-fatal failure and returns a zeroed struct.
struct stat Lstat(const fs::path& p) {
    struct stat st = {};
    EXPECT_EQ(lstat(p.c_str(), &st), 0) << p;
    return st;
}

// The umask can only be read by setting it, so it is set to 0 and the old mask is put straight
// back.
mode_t CurrentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// The child sends "1" or "0" followed by the error text, then exits 0. Setup failures exit 3, 4 or
// 5 instead. The parent reads to end of file, and any non-zero exit or empty report becomes a
// failure naming the raw wait status.
Outcome RunInChild(Runner runner, const fs::path& target, const std::string& bytes) {
    int channel[2];
    if (pipe(channel) != 0) return {false, "pipe failed"};
    const pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        // Only root needs to drop privilege. The group is changed first, because once the user id
        // is nobody the process may no longer change its group.
        if (runner == Runner::kUnprivileged && geteuid() == 0 &&
            (setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(3);
        if (runner == Runner::kSmallFileLimit) {
            // With SIGXFSZ ignored, going past the limit makes write fail with "File too large"
            // instead of killing the child.
            std::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limit = {kFileLimit, kFileLimit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(4);
        }
        std::string error;
        const bool ok = ReplaceFileContents(target.string(), bytes, &error);
        const std::string report = (ok ? "1" : "0") + error;
        // A short write of the report counts as failing to send it.
        const bool sent =
            write(channel[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        // _exit skips the atexit handlers and test teardown that the forked copy inherited.
        _exit(sent ? 0 : 5);
    }
    // The parent must close its own write end, or read never sees end of file after the child
    // exits.
    close(channel[1]);
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
    close(channel[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.empty())
        return {false, "the child failed, status " + std::to_string(status)};
    return {report[0] == '1', report.substr(1)};
}

// Declared ahead because Case's function members take a FileReplace&.
class FileReplace;

struct Case {
    const char* name;
    // Makes the files and returns the path to write; an empty path skips the case (skipWhy).
    std::function<fs::path(FileReplace&)> prepare;
    Runner runner;
    std::string bytes;
    bool succeeds;
    std::vector<std::string> errorMentions;
    // The set must match exactly, so a temporary file left in the folder fails the case.
    std::set<std::string> namesAfter;  // everything in the folder afterwards
    std::function<void(FileReplace&)> verify;
};

// Lets gtest print a parameter by its case name.
std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << c.name;
}

class FileReplace : public ::testing::TestWithParam<Case> {
public:
    // mkdtemp fills in the XXXXXX in place, so it needs the string's writable buffer, and it
    // creates the folder 0700.
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "fileio_XXXXXX";
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        dir = pattern;
        // Searchable by the unprivileged child.
        ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    }
    // The FIFO reader is released and the socket closed first. Then folders left at 0555 get write
    // permission back so remove_all can delete inside them. Links are skipped because chmod would
    // follow them.
    void TearDown() override {
        ReleaseFifoReader();
        if (socketFd >= 0) close(socketFd);
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (!e.is_symlink() && e.is_directory()) chmod(e.path().c_str(), 0755);
        fs::remove_all(dir);
    }

    // chmod runs after creation because the mode ofstream creates with depends on the umask.
    fs::path Put(const std::string& name, const std::string& contents, mode_t mode = 0644) {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << contents;
        EXPECT_EQ(chmod(p.c_str(), mode), 0);
        return p;
    }
    // Lists entry names one level deep only.
    std::set<std::string> Names(const fs::path& folder) const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename());
        return names;
    }

    // A thread that reads the FIFO to its end, as a reader on the other side of a pipe would.
    void StartFifoReader(const fs::path& fifo) {
        fifoPath = fifo;
        // Slurp's open for reading blocks until something opens the FIFO for writing.
        fifoReader = std::thread([this] { received = Slurp(fifoPath); });
    }
    // Waits for the reader; if nothing ever opened the FIFO for writing, opens it once so that
    // the reader sees an empty stream instead of waiting for ever.
    void ReleaseFifoReader() {
        // ReleaseFifoReader runs after each replacement and again in TearDown, so the joinable
        // check makes the second call do nothing.
        if (!fifoReader.joinable()) return;
        const int fd = open(fifoPath.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
        fifoReader.join();
    }

    // Making a character device needs privilege. On failure the reason is kept in skipWhy for
    // GTEST_SKIP.
    bool MakeDevice(const fs::path& p, unsigned minor) {
        if (mknod(p.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0) return true;
        skipWhy = std::string("cannot make a device node: ") + std::strerror(errno);
        return false;
    }

    fs::path dir;
    std::string skipWhy;
    ino_t inodeBefore = 0;
    int socketFd = -1;
    fs::path fifoPath;
    std::thread fifoReader;
    std::string received;
};

// Each case follows the same order: prepare the files, run the replacement here or in a child,
// release any FIFO reader, check the result and error text, compare the folder listing, then run
// the case's own checks.
TEST_P(FileReplace, LeavesTheExpectedFilesOnDisk) {
    const Case& c = GetParam();
    const fs::path target = c.prepare(*this);
    if (target.empty()) GTEST_SKIP() << skipWhy;

    Outcome outcome;
    if (c.runner == Runner::kHere)
        outcome.ok = ReplaceFileContents(target.string(), c.bytes, &outcome.error);
    else
        outcome = RunInChild(c.runner, target, c.bytes);
    // The reader is joined before the checks, so received is complete when the FIFO case's verify
    // reads it.
    ReleaseFifoReader();

    EXPECT_EQ(outcome.ok, c.succeeds) << outcome.error;
    if (!c.succeeds) {
        // Every failure message must name the target's file.
        EXPECT_NE(outcome.error.find(target.filename().string()), std::string::npos)
            << outcome.error;
        for (const std::string& text : c.errorMentions)
            EXPECT_NE(outcome.error.find(text), std::string::npos) << outcome.error;
    }
    EXPECT_EQ(Names(dir), c.namesAfter);
    c.verify(*this);
}

// 251 + 4 = 255 characters, so the case succeeds only if whatever temporary name the replacement
// uses still fits, and the folder afterwards holds only this name.
const std::string kLongName = std::string(251, 'n') + ".txt";  // NAME_MAX, 255 characters

const Case kCases[] = {
    {"NewFileGetsTheUsualMode",
     [](FileReplace& t) { return t.dir / "new.txt"; },
     Runner::kHere,
     kNew,
     true,
     {},
     {"new.txt"},
     [](FileReplace& t) {
         EXPECT_EQ(Slurp(t.dir / "new.txt"), kNew);
         const struct stat st = Lstat(t.dir / "new.txt");
         EXPECT_TRUE(S_ISREG(st.st_mode));
         // A new file gets 0666 less the umask, as a plain create would.
         EXPECT_EQ(st.st_mode & 07777, 0666 & ~CurrentUmask());
     }},
    {"RegularFileReplacedByANewOneWithItsMode",
     [](FileReplace& t) {
         const fs::path p = t.Put("plain.txt", kOld, 0600);
         // The inode is recorded so verify can tell a rename into place from a rewrite of the same
         // file.
         t.inodeBefore = Lstat(p).st_ino;
         return p;
     },
     Runner::kHere,
     kNew,
     true,
     {},
     {"plain.txt"},
     [](FileReplace& t) {
         EXPECT_EQ(Slurp(t.dir / "plain.txt"), kNew);
         const struct stat st = Lstat(t.dir / "plain.txt");
         EXPECT_EQ(st.st_mode & 07777, 0600u);
         EXPECT_NE(st.st_ino, t.inodeBefore);  // renamed into place, not rewritten
     }},
    {"LinkChainStaysLinksAndItsEndIsReplaced",
     [](FileReplace& t) {
         // The chain is link → sub/hop → ../real.txt. Each relative target resolves against its
         // own link's folder, so the chain ends at dir/real.txt.
         t.Put("real.txt", kOld, 0640);
         fs::create_directory(t.dir / "sub");
         fs::create_symlink("../real.txt", t.dir / "sub" / "hop");
         fs::create_symlink("sub/hop", t.dir / "link");
         return t.dir / "link";
     },
     Runner::kHere,
     kNew,
     true,
     {},
     {"link", "real.txt", "sub"},
     [](FileReplace& t) {
         EXPECT_TRUE(fs::is_symlink(t.dir / "link"));
         EXPECT_EQ(fs::read_symlink(t.dir / "link"), "sub/hop");
         EXPECT_TRUE(fs::is_symlink(t.dir / "sub" / "hop"));
         // The final file's folder gains no leftover temporary file.
         EXPECT_EQ(t.Names(t.dir / "sub"), std::set<std::string>{"hop"});
         EXPECT_EQ(Slurp(t.dir / "real.txt"), kNew);
         EXPECT_EQ(Lstat(t.dir / "real.txt").st_mode & 07777, 0640u);
     }},
    {"DanglingLinkGetsItsTargetCreated",
     [](FileReplace& t) {
         fs::create_directory(t.dir / "made");
         // made/new.txt does not exist yet, so the replacement must create the file the link
         // points at rather than replace the link.
         fs::create_symlink("made/new.txt", t.dir / "dangling");
         return t.dir / "dangling";
     },
     Runner::kHere,
     kNew,
     true,
     {},
     {"dangling", "made"},
     [](FileReplace& t) {
         EXPECT_TRUE(fs::is_symlink(t.dir / "dangling"));
         EXPECT_EQ(t.Names(t.dir / "made"), std::set<std::string>{"new.txt"});
         EXPECT_EQ(Slurp(t.dir / "made" / "new.txt"), kNew);
         EXPECT_EQ(Lstat(t.dir / "made" / "new.txt").st_mode & 07777, 0666 & ~CurrentUmask());
     }},
    {"HardLinkedFileWrittenInPlaceAndCut",
     [](FileReplace& t) {
         // Two names share one inode. The checks expect the same inode, two links and the new
         // bytes under both names, which a rename would break by splitting the names apart.
         const fs::path p = t.Put("one.txt", kOld, 0604);
         fs::create_hard_link(p, t.dir / "two.txt");
         t.inodeBefore = Lstat(p).st_ino;
         return p;
     },
     Runner::kHere,
     kNew,
     true,
     {},
     {"one.txt", "two.txt"},
     [](FileReplace& t) {
         const struct stat st = Lstat(t.dir / "one.txt");
         EXPECT_EQ(st.st_ino, t.inodeBefore);
         EXPECT_EQ(st.st_nlink, 2u);
         EXPECT_EQ(st.st_mode & 07777, 0604u);
         EXPECT_EQ(Slurp(t.dir / "one.txt"), kNew);
         EXPECT_EQ(Slurp(t.dir / "two.txt"), kNew);
     }},
    {"FifoWithAReaderReceivesTheBytes",
     [](FileReplace& t) {
         const fs::path p = t.dir / "pipe";
         EXPECT_EQ(mkfifo(p.c_str(), 0600), 0);
         // The reader starts before the replacement, because opening a FIFO for writing waits for
         // a reader.
         t.StartFifoReader(p);
         return p;
     },
     Runner::kHere,
     kNew,
     true,
     {},
     {"pipe"},
     [](FileReplace& t) {
         EXPECT_EQ(t.received, kNew);
         EXPECT_TRUE(S_ISFIFO(Lstat(t.dir / "pipe").st_mode));
     }},
    {"CharacterDeviceWrittenInPlace",
     [](FileReplace& t) {
         const fs::path p = t.dir / "null";
         return t.MakeDevice(p, 3) ? p : fs::path();
     },
     Runner::kHere,
     kNew,
     true,
     {},
     {"null"},
     [](FileReplace& t) {
         const struct stat st = Lstat(t.dir / "null");
         EXPECT_TRUE(S_ISCHR(st.st_mode));
         // The node is still the same device afterwards.
         EXPECT_EQ(st.st_rdev, makedev(1, 3));
     }},
    {"SocketIsNotReplacedByAFile",
     [](FileReplace& t) {
         const fs::path p = t.dir / "sock";
         // The socket is bound at the path and kept open in socketFd until TearDown. Opening a
         // socket file for writing fails with "No such device or address".
         t.socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address = {};
         address.sun_family = AF_UNIX;
         std::strncpy(address.sun_path, p.c_str(), sizeof address.sun_path - 1);
         EXPECT_EQ(bind(t.socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         return p;
     },
     Runner::kHere,
     kNew,
     false,
     {"cannot open for writing", "No such device or address"},
     {"sock"},
     [](FileReplace& t) { EXPECT_TRUE(S_ISSOCK(Lstat(t.dir / "sock").st_mode)); }},
    {"WritableFileInReadOnlyFolderWrittenInPlace",
     [](FileReplace& t) {
         // The file is placed and its inode taken before the folder becomes 0555. Run as nobody,
         // no temporary file can be made beside it, so the 0666 file must be written in place with
         // its inode kept.
         fs::create_directory(t.dir / "locked");
         const fs::path p = t.Put("locked/kept.txt", kOld, 0666);
         t.inodeBefore = Lstat(p).st_ino;
         EXPECT_EQ(chmod((t.dir / "locked").c_str(), 0555), 0);
         return p;
     },
     Runner::kUnprivileged,
     kNew,
     true,
     {},
     {"locked"},
     [](FileReplace& t) {
         EXPECT_EQ(t.Names(t.dir / "locked"), std::set<std::string>{"kept.txt"});
         EXPECT_EQ(Slurp(t.dir / "locked" / "kept.txt"), kNew);
         EXPECT_EQ(Lstat(t.dir / "locked" / "kept.txt").st_ino, t.inodeBefore);
     }},
    {"NewFileInReadOnlyFolderRefused",
     [](FileReplace& t) {
         // With no existing file to write in place, creating the temporary file is the step that
         // is refused.
         fs::create_directory(t.dir / "locked");
         EXPECT_EQ(chmod((t.dir / "locked").c_str(), 0555), 0);
         return t.dir / "locked" / "new.txt";
     },
     Runner::kUnprivileged,
     kNew,
     false,
     {"cannot create a temporary file beside", "Permission denied"},
     {"locked"},
     [](FileReplace& t) { EXPECT_TRUE(fs::is_empty(t.dir / "locked")); }},
    {"FullDeviceReportsTheFailedWrite",
     [](FileReplace& t) {
         // Every write to this device fails with "No space left on device".
         const fs::path p = t.dir / "full";
         return t.MakeDevice(p, 7) ? p : fs::path("/dev/full");
     },
     Runner::kHere,
     kNew,
     false,
     {"cannot write", "No space left on device"},
     {"full"},
     [](FileReplace& t) { EXPECT_TRUE(S_ISCHR(Lstat(t.dir / "full").st_mode)); }},
    {"WriteFailingPartWayKeepsTheOldFile",
     [](FileReplace& t) { return t.Put("big.txt", kOld, 0640); },
     Runner::kSmallFileLimit,
     std::string(8 * kFileLimit, 'x'),
     false,
     {"cannot write", "File too large"},
     {"big.txt"},
     [](FileReplace& t) {
         // The old bytes and mode survive the failed write.
         EXPECT_EQ(Slurp(t.dir / "big.txt"), kOld);
         EXPECT_EQ(Lstat(t.dir / "big.txt").st_mode & 07777, 0640u);
     }},
    {"NameAtTheLengthLimitReplaced",
     [](FileReplace& t) { return t.Put(kLongName, kOld); },
     Runner::kHere,
     kNew,
     true,
     {},
     {kLongName},
     [](FileReplace& t) { EXPECT_EQ(Slurp(t.dir / kLongName), kNew); }},
    {"DirectoryRefused",
     [](FileReplace& t) {
         // The folder must still be empty afterwards.
         fs::create_directory(t.dir / "folder");
         return t.dir / "folder";
     },
     Runner::kHere,
     kNew,
     false,
     {"cannot replace", "Is a directory"},
     {"folder"},
     [](FileReplace& t) { EXPECT_TRUE(fs::is_empty(t.dir / "folder")); }},
    {"MissingFolderRefused",
     [](FileReplace& t) { return t.dir / "none" / "x.txt"; },
     Runner::kHere,
     kNew,
     false,
     {"cannot create a temporary file beside", "No such file or directory"},
     {},
     [](FileReplace&) {}},
    {"LinkLoopRefused",
     [](FileReplace& t) {
         // The link points at itself, so resolving it fails with "Too many levels of symbolic
         // links".
         fs::create_symlink("loop", t.dir / "loop");
         return t.dir / "loop";
     },
     Runner::kHere,
     kNew,
     false,
     {"Too many levels of symbolic links"},
     {"loop"},
     [](FileReplace& t) { EXPECT_TRUE(fs::is_symlink(t.dir / "loop")); }},
};

// Test names come from the case names, so each name must be letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Targets, FileReplace, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// step starts at kWrite, so the first check proves the failed open overwrote it with kOpen. The
// full device then opens fine and fails at the write, and the error carries the whole path.
TEST(FileReplaceStep, TellsAFailedOpenFromAFailedWrite) {
    std::string error;
    FileReplaceStep step = FileReplaceStep::kWrite;
    EXPECT_FALSE(ReplaceFileContents("/nonexistent-folder/x", "bytes", &error, &step));
    EXPECT_EQ(step, FileReplaceStep::kOpen) << error;
    EXPECT_FALSE(ReplaceFileContents("/dev/full", "bytes", &error, &step));
    EXPECT_EQ(step, FileReplaceStep::kWrite) << error;
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
}

}  // namespace
