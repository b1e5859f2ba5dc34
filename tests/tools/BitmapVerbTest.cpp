// `worldsnap bitmap FILE OUT.pam`: the PAM it writes, and that a failure writes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BitmapVerb.h"
#include "BmpBuilder.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a folder of its own under gtest's temp folder, made in SetUp and removed with
// everything in it in TearDown. put and fifo create inputs there, and run calls runBitmapVerb in
// this process with standard error captured into err.
class BitmapVerb : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "bitmap_verb_XXXXXX";
        // mkdtemp rewrites the XXXXXX in place, so pattern then holds the folder's real name. If
        // it fails, the test stops before dir is set.
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string put(const std::string& name, const Bytes& bytes) {
        const std::string path = (dir / name).string();
        // The stream is a temporary, so it is closed and flushed at the end of this statement,
        // before the path is handed to the tool.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::string fifo(const std::string& name) {
        const std::string path = (dir / name).string();
        // A named pipe is not a regular file. Opening it for reading would block until some writer
        // appeared, so the case below expects the tool to refuse it as "not a regular file".
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        return path;
    }
    static std::string contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // args is taken by value so its strings stay writable and alive while argv points into them.
    // argv holds only the verb's own arguments, with no program name, so two entries is a correct
    // call.
    int run(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(&a[0]);
        ::testing::internal::CaptureStderr();
        const int code = runBitmapVerb(static_cast<int>(argv.size()), argv.data());
        err = ::testing::internal::GetCapturedStderr();
        return code;
    }
    // Sorting makes the comparison with an expected list independent of directory order. It also
    // catches any temporary file the tool left behind.
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    std::string err;
};

// Each 24-bit row is 2 pixels of B, G, R plus 2 zero bytes that pad it to 8. So the first stored
// pixel 1, 2, 3 comes out as R=3, G=2, B=1, and the PAM adds alpha 255.
TEST_F(BitmapVerb, WritesRgbaPamInTheLoadersRowOrder) {
    // Bottom row first: (3, 2, 1), (6, 5, 4) then (9, 8, 7), (12, 11, 10).
    const std::string in =
        put("in.bmp",
            BmpBuilder(2, 2, 24).data({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}).bytes());
    const std::string out = (dir / "out.pam").string();
    EXPECT_EQ(run({in, out}), 0);
    EXPECT_EQ(err, "");
    const std::string expected =
        std::string("P7\nWIDTH 2\nHEIGHT 2\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n") +
        std::string("\x03\x02\x01\xFF\x06\x05\x04\xFF\x09\x08\x07\xFF\x0C\x0B\x0A\xFF", 16);
    EXPECT_EQ(contents(out), expected);
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"in.bmp", "out.pam"}));  // no temp left
}

// An output name ending in .png gives a PNG file (upright, alpha kept), whatever the input's
// name says; the input's kind comes from its content.
TEST_F(BitmapVerb, PngNameWritesPngAndInputKindComesFromContent) {
    // A 32-bit BMP pixel is B, G, R, A, so 1, 2, 3, 128 must come back as 03 02 01 80. The
    // mixed-case names show the output's extension matched without regard to case.
    const std::string in =
        put("in.Bmp", BmpBuilder(2, 1, 32).data({1, 2, 3, 128, 4, 5, 6, 255}).bytes());
    const std::string out = (dir / "out.PNG").string();
    EXPECT_EQ(run({in, out}), 0) << err;
    const std::string png = contents(out);
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
    // Read back through the tool itself: PNG in, PAM out, the same pixels.
    const std::string pam = (dir / "back.pam").string();
    EXPECT_EQ(run({out, pam}), 0) << err;
    const std::string back = contents(pam);
    ASSERT_GE(back.size(), 8u);
    // The PAM's last 8 bytes are the one row's two pixels.
    EXPECT_EQ(back.substr(back.size() - 8), std::string("\x03\x02\x01\x80\x06\x05\x04\xFF", 8));
}

TEST_F(BitmapVerb, RefusedFileExitsOneAndWritesNothing) {
    struct Case {
        std::string input;
        std::string reason;
    };
    // A complete 1 x 1 picture: the "short" and "cut" inputs are its first 10 and 40 bytes.
    const Bytes whole = BmpBuilder(1, 1, 24).data({1, 2, 3, 0}).bytes();
    const std::vector<Case> cases = {
        {(dir / "missing.bmp").string(), "No such file or directory"},
        {put("picture.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}),
         "not a readable PNG file"},
        {put("notes.bmp", {'h', 'e', 'l', 'l', 'o'}), "not a BMP, PNG or JPEG file"},
        {put("huge.bmp", BmpBuilder(16385, 1, 24).bytes()), "wider or taller than 16384"},
        {put("short.bmp", Bytes(whole.begin(), whole.begin() + 10)), "ends inside its headers"},
        {put("cut.bmp", Bytes(whole.begin(), whole.begin() + 40)), "ends inside its headers"},
        // 26 bytes declaring 16384 x 16384 pixels: it used to cost a gigabyte.
        {std::string(std::getenv("SKYRIG_SOURCE_DIR")) + "/tests/images/faults/huge-declared.bmp",
         "declares far more pixels than its pixel data holds"},
        {fifo("fifo.bmp"), "not a regular file"},
    };
    const std::string out = (dir / "out.pam").string();
    // Every case writes to the same out path. Since none may create it, a file left by one case
    // would also fail the next.
    for (const Case& c : cases) {
        EXPECT_EQ(run({c.input, out}), 1) << c.input;
        EXPECT_NE(err.find(c.input), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(out)) << c.input;
    }
}

// The load fails before anything is written, so the existing bytes must remain.
TEST_F(BitmapVerb, FailedLoadLeavesAnExistingOutputAlone) {
    const std::string out = put("out.pam", {'o', 'l', 'd'});
    EXPECT_EQ(run({(dir / "missing.bmp").string(), out}), 1);
    EXPECT_EQ(contents(out), "old");
}

TEST_F(BitmapVerb, UnwritableOutputExitsOneAndLeavesNoFile) {
    const std::string in = put("in.bmp", BmpBuilder(1, 1, 24).data({1, 2, 3, 0}).bytes());
    // The folder in the output path does not exist, so the open fails after the input loaded fine.
    EXPECT_EQ(run({in, (dir / "no_such_dir" / "out.pam").string()}), 1);
    EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
    EXPECT_NE(err.find("No such file or directory"), std::string::npos) << err;
    // Only the input is left, with no partial or temporary output beside it.
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"in.bmp"}));
}

TEST_F(BitmapVerb, WrongArgumentCountIsUsage) {
    // Usage errors exit 2, apart from 1 for refused files. rfind from position 0 matches only at
    // the start, so err must begin with the message.
    EXPECT_EQ(run({"only_one.bmp"}), 2);
    // What was wrong, and where the usage is.
    EXPECT_EQ(err.rfind("worldsnap: bitmap needs a picture file and an output file", 0), 0u) << err;
    EXPECT_NE(err.find("(see worldsnap --help)"), std::string::npos) << err;
    // Too many arguments is the same usage error.
    EXPECT_EQ(run({"a.bmp", "b.pam", "c"}), 2);
}

}  // namespace
