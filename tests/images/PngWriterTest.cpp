// The PNG writer: files libpng reads back pixel for pixel, compressed, and refusals that write
// nothing.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PngWriter.h"

namespace fs = std::filesystem;

namespace {

// Result of reading a file back through libpng's simplified interface; ok stays false when the
// file cannot be opened or decoded.
struct Decoded {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// On a failed begin-read it returns at once, with size 0 and no pixels.
Decoded DecodeWithLibpng(const fs::path& path) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    Decoded d;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return d;
    // Asking for PNG_FORMAT_RGB gets three 8-bit bytes a pixel, top row first, the same layout
    // TestPicture writes, so the two vectors compare directly.
    image.format = PNG_FORMAT_RGB;
    d.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 tells libpng the rows are packed with no padding between them.
    d.ok = png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr) != 0;
    d.width = static_cast<int>(image.width);
    d.height = static_cast<int>(image.height);
    png_image_free(&image);
    return d;
}

// Smooth gradients with a few sharp marks: compressible, and every channel and row differs.
std::vector<uint8_t> TestPicture(int width, int height) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            // x and y wrap at 256 through the cast, so in the 300 x 250 picture column 256 gives
            // red 0 again.
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            // Blue is 255 on the diagonals where x + y is a multiple of 37 and 200 elsewhere, e.g.
            // (30, 7) is marked.
            p[2] = (x + y) % 37 == 0 ? 255 : 200;
        }
    return rgb;
}

class PngWriter : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "png_writer_XXXXXX";
        // mkdtemp rewrites the XXXXXX in place, so the pattern string becomes the new folder's
        // name.
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        return names;
    }
    fs::path dir;
};

TEST_F(PngWriter, LibpngReadsBackEveryPixelOfACompressedFile) {
    for (const auto& [width, height] : {std::pair{300, 250}, std::pair{1, 1}, std::pair{7, 3}}) {
        const fs::path path = dir / "shot.png";
        // An older file with mode 0640 already exists: the new picture must replace it and end up
        // with the same permission bits.
        std::ofstream(path) << "an older picture";
        ASSERT_EQ(chmod(path.c_str(), 0640), 0);
        const std::vector<uint8_t> rgb = TestPicture(width, height);
        std::string error;
        ASSERT_TRUE(WritePng(path.string(), width, height, rgb, &error)) << error;

        const Decoded d = DecodeWithLibpng(path);
        ASSERT_TRUE(d.ok) << width << "x" << height;
        EXPECT_EQ(d.width, width);
        EXPECT_EQ(d.height, height);
        EXPECT_TRUE(d.rgb == rgb) << width << "x" << height;
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        // Only the picture remains in the folder, so no side file is left over.
        EXPECT_EQ(Names(), std::vector<std::string>{"shot.png"});
        if (width == 300) {
            // 300 x 250 x 3 = 225000 raw bytes, so the file must stay under 56250.
            EXPECT_LT(fs::file_size(path), rgb.size() / 4);  // deflated
        }
    }
}

TEST_F(PngWriter, RefusalsSayWhyAndWriteNothing) {
    const std::vector<uint8_t> rgb = TestPicture(4, 3);
    struct Case {
        fs::path path;
        int width, height;
        const char* mention;
    };
    // 4 x 4 needs 48 bytes but only 36 are given, zero and negative sizes fail the same check, and
    // a missing folder reports the system's error text.
    const Case cases[] = {
        {dir / "short.png", 4, 4, "three bytes a pixel"},
        {dir / "empty.png", 0, 3, "three bytes a pixel"},
        {dir / "negative.png", -4, -3, "three bytes a pixel"},
        {dir / "none" / "x.png", 4, 3, "No such file or directory"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WritePng(c.path.string(), c.width, c.height, rgb, &error)) << c.path;
        EXPECT_NE(error.find(c.mention), std::string::npos) << error;
        EXPECT_TRUE(Names().empty()) << c.path;
    }
    EXPECT_FALSE(WritePng((dir / "none" / "y.png").string(), 4, 3, rgb));  // no error wanted
}

}  // namespace
