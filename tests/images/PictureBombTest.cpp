// Picture files that cannot hold the pixels they declare are refused before the pixels are
// allocated: a 53-byte PNG or a 138-byte JPEG declaring 16384 x 16384 pixels costs a few
// megabytes at most, not the gigabyte its pixels would take. Pictures whose data is cut short
// are refused, not filled with grey.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AllocationLimit.h"
#include "PictureFile.h"
#include "PictureWriters.h"
#include "TempDir.h"

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

namespace {

// What a refused file may cost at most, in one block.
constexpr std::size_t kRefusalBudget = std::size_t{8} << 20;

std::string Fault(const std::string& name) {
    return std::string(SKYRIG_SOURCE_TREE) + "/tests/images/faults/" + name;
}

// A 64 x 64 colour JPEG of smooth gradients, so that its data spans the whole file.
std::string GradientJpeg(bool progressive) {
    std::vector<std::uint8_t> rgb(64 * 64 * 3);
    for (unsigned i = 0; i < 64 * 64; ++i) {
        rgb[3 * i] = static_cast<std::uint8_t>(i % 64 * 4);
        rgb[3 * i + 1] = static_cast<std::uint8_t>(i / 64 * 4);
        rgb[3 * i + 2] = static_cast<std::uint8_t>(i * 7);
    }
    return JpegBytes(64, 64, 3, JCS_RGB, rgb, false, progressive);
}

std::string BigEndian32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

std::string PngChunk(const std::string& type, const std::string& data) {
    const std::string typed = type + data;
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    return BigEndian32(static_cast<std::uint32_t>(data.size())) + typed +
           BigEndian32(static_cast<std::uint32_t>(crc));
}

// A 4096 x 4096 RGBA PNG (64 MiB decoded) whose compressed stream holds four rows, with a text
// chunk of `padding` bytes before its image data and `trailing` zero bytes after the stream in
// its IDAT chunk.
std::string FourRowPng(std::size_t padding, std::size_t trailing) {
    const std::uint32_t side = 4096;
    std::string header = BigEndian32(side) + BigEndian32(side);
    header += std::string{8, 6, 0, 0, 0};  // 8 bits, RGBA, deflate, no filter, not interlaced
    const std::string rows(4 * (1 + side * 4), '\0');
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string stream(size, '\0');
    compress2(reinterpret_cast<Bytef*>(&stream[0]), &size,
              reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()), 9);
    stream.resize(size);
    std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header);
    if (padding > 0) png += PngChunk("tEXt", "Comment" + std::string(padding, '\0'));
    return png + PngChunk("IDAT", stream + std::string(trailing, '\0')) + PngChunk("IEND", "");
}

}  // namespace

TEST(PictureBombs, FilesThatCannotHoldTheirPixelsAreRefusedBeforeTheyAreAllocated) {
    struct Case {
        std::string file;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"bomb-cut.png", "it declares more pixels than its image data holds"},
        {"bomb-short-stream.png", "it declares more pixels than its image data holds"},
        {"bomb-grey-no-data.jpg", "it declares more pixels than its image data holds"},
        {"bomb-colour-no-data.jpg", "it declares more pixels than its image data holds"},
        {"bomb-progressive-no-data.jpg", "it declares more pixels than its image data holds"},
        // Padded with comments to the size a file of its pixels needs: only the compressed
        // image data counts.
        {"bomb-padded-no-data.jpg", "it declares more pixels than its image data holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PictureData picture;
        std::string reason;
        bool loaded = true;
        std::size_t largest = 0;
        {
            ScopedAllocationLimit limit(kRefusalBudget);
            loaded = LoadPictureFile(Fault(c.file), &picture, &reason);
            largest = limit.LargestAsked();
        }
        EXPECT_FALSE(loaded);
        EXPECT_EQ(reason, c.reason);
        EXPECT_LE(largest, kRefusalBudget);
        EXPECT_EQ(picture.width, 0u);
        EXPECT_TRUE(picture.rgba.empty());
    }
}

// Only the compressed image data counts: a PNG padded with other chunks to more than a file
// that could hold its pixels needs is still refused before they are allocated.
TEST(PictureBombs, APngPaddedWithOtherChunksIsRefusedBeforeItsPixelsAreAllocated) {
    TempDir dir("skyrig-bombs");
    const std::string path = dir.path() + "/padded.png";
    ASSERT_TRUE(WriteBytes(path, FourRowPng(100000, 0)));
    PictureData picture;
    std::string reason;
    bool loaded = true;
    std::size_t largest = 0;
    {
        ScopedAllocationLimit limit(kRefusalBudget);
        loaded = LoadPictureFile(path, &picture, &reason);
        largest = limit.LargestAsked();
    }
    EXPECT_FALSE(loaded);
    EXPECT_EQ(reason, "it declares more pixels than its image data holds");
    EXPECT_LE(largest, kRefusalBudget);
    EXPECT_TRUE(picture.rgba.empty());
}

// Image data long enough to fill the picture, but whose stream ends after four rows, is refused
// as it is decoded, not filled.
TEST(PictureBombs, APngWhoseStreamEndsEarlyIsRefusedAsItIsDecoded) {
    TempDir dir("skyrig-bombs");
    const std::string path = dir.path() + "/short.png";
    ASSERT_TRUE(WriteBytes(path, FourRowPng(0, 100000)));
    PictureData picture;
    std::string reason;
    EXPECT_FALSE(LoadPictureFile(path, &picture, &reason));
    EXPECT_EQ(reason, "it declares more pixels than its image data holds");
    EXPECT_TRUE(picture.rgba.empty());
}

// A real picture cut anywhere in its data is refused, whether its scans come one after the
// other or in several passes.
TEST(PictureBombs, AJpegCutShortIsRefusedNotFilledWithGrey) {
    TempDir dir("skyrig-bombs");
    for (bool progressive : {false, true}) {
        const std::string whole = GradientJpeg(progressive);
        for (std::size_t keep : {whole.size() / 2, whole.size() - 2}) {
            SCOPED_TRACE(std::to_string(keep) + (progressive ? " progressive" : " sequential"));
            const std::string path = dir.path() + "/cut.jpg";
            ASSERT_TRUE(WriteBytes(path, whole.substr(0, keep)));
            PictureData picture;
            std::string reason;
            EXPECT_FALSE(LoadPictureFile(path, &picture, &reason));
            EXPECT_EQ(reason.rfind("it is not a readable JPEG file: ", 0), 0u) << reason;
            EXPECT_TRUE(picture.rgba.empty());
        }
    }
}

// The bound follows what the formats can carry: a flat picture, as small as its format makes
// it, still decodes.
TEST(PictureBombs, FlatPicturesThatCompressWellStillDecode) {
    TempDir dir("skyrig-bombs");
    const unsigned side = 2048;
    PngSamples png;
    png.colourType = 0;  // grey
    png.bitDepth = 1;
    png.width = png.height = side;
    png.samples.assign(std::size_t{side} * side, 1);
    const std::string pngPath = dir.path() + "/flat.png";
    ASSERT_TRUE(WritePngSamples(pngPath, png));
    const std::string jpegPath = dir.path() + "/flat.jpg";
    ASSERT_TRUE(WriteBytes(jpegPath, JpegBytes(side, side, 1, JCS_GRAYSCALE,
                                               std::vector<std::uint8_t>(side * side, 200))));
    for (const std::string& path : {pngPath, jpegPath}) {
        SCOPED_TRACE(path);
        PictureData picture;
        std::string reason;
        ASSERT_TRUE(LoadPictureFile(path, &picture, &reason)) << reason;
        EXPECT_EQ(picture.width, side);
        EXPECT_EQ(picture.height, side);
        const std::uint8_t grey = path == pngPath ? 255 : 200;
        const std::size_t middle = picture.rgba.size() / 2;
        EXPECT_NEAR(picture.rgba[middle], grey, 2);
        EXPECT_EQ(picture.rgba[middle + 3], 255);
    }
}
