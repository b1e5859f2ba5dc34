// Picture files are read a window (1 MiB) at a time, not whole: files larger than a window, of
// every kind, decode from disk to exactly the pixels they give from memory, where the decoders see
// every byte at once. The pictures are noise, so that their files are large and every byte counts;
// the JPEG and PNG pictures declare more than a million pixels, so their data is also bounded
// (walked or counted) before the decode.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BmpBuilder.h"
#include "PictureFile.h"
#include "PictureWriters.h"
#include "TempDir.h"

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <png.h>
// clang-format on

namespace {

constexpr unsigned kWidth = 1100, kHeight = 1200;  // beyond a window in every kind below

struct Noise {
    std::uint32_t state = 99991;
    std::uint8_t next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<std::uint8_t>(state >> 24);
    }
};

std::vector<std::uint8_t> NoiseSamples(std::size_t count) {
    Noise noise;
    std::vector<std::uint8_t> samples(count);
    for (std::uint8_t& s : samples) s = noise.next();
    return samples;
}

std::string AsString(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::string Bitmap24() {
    const std::size_t stride = (kWidth * 3 + 3) / 4 * 4;
    const std::vector<std::uint8_t> data = NoiseSamples(stride * kHeight);
    return AsString(BmpBuilder(kWidth, kHeight, 24).data(Bytes(data.begin(), data.end())).bytes());
}

// Each row: four absolute runs of 254 noise indices, an encoded run for the rest, and an
// end-of-line code; every 100th row is skipped with a delta, and the stream ends early.
std::string BitmapRunLength() {
    Noise noise;
    Bytes palette, stream;
    for (int i = 0; i < 256; ++i) palette.insert(palette.end(), {noise.next(), noise.next(), 7, 0});
    for (unsigned y = 0; y + 1 < kHeight; ++y) {
        if (y % 100 == 99) {
            stream.insert(stream.end(), {0, 2, 0, 1});
            continue;
        }
        for (int run = 0; run < 4; ++run) {
            stream.insert(stream.end(), {0, 254});
            for (int k = 0; k < 254; ++k) stream.push_back(noise.next());
        }
        stream.insert(stream.end(), {kWidth - 4 * 254, noise.next(), 0, 0});
    }
    stream.insert(stream.end(), {0, 1});
    return AsString(
        BmpBuilder(kWidth, kHeight, 8).compression(1).paletteBytes(palette).data(stream).bytes());
}

std::string Png(int colourType, bool interlaced, const std::string& path) {
    PngSamples png;
    png.colourType = colourType;
    png.interlaced = interlaced;
    png.width = kWidth;
    png.height = kHeight;
    const std::vector<std::uint8_t> samples =
        NoiseSamples(std::size_t{kWidth} * kHeight * ChannelsOf(colourType));
    png.samples.assign(samples.begin(), samples.end());
    if (!WritePngSamples(path, png)) return std::string();
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Jpeg(bool progressive) {
    return JpegBytes(kWidth, kHeight, 3, JCS_RGB, NoiseSamples(std::size_t{kWidth} * kHeight * 3),
                     false, progressive);
}

struct Case {
    std::string name;
    std::string bytes;
};

}  // namespace

TEST(PictureStream, FilesBeyondAWindowDecodeAsTheyDoFromMemory) {
    TempDir dir("skyrig-stream");
    const std::vector<Case> cases = {
        {"bitmap 24-bit", Bitmap24()},
        {"bitmap run-length", BitmapRunLength()},
        {"PNG RGBA", Png(PNG_COLOR_TYPE_RGB_ALPHA, false, dir.path() + "/rgba.png")},
        {"PNG RGB interlaced", Png(PNG_COLOR_TYPE_RGB, true, dir.path() + "/rgb.png")},
        {"JPEG baseline", Jpeg(false)},
        {"JPEG progressive", Jpeg(true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.bytes.size(), std::size_t{1} << 20);
        const std::string path = dir.path() + "/picture";
        ASSERT_TRUE(WriteBytes(path, c.bytes));

        PictureData fromFile, fromMemory;
        std::string fileReason, memoryReason;
        ASSERT_TRUE(LoadPictureFile(path, &fromFile, &fileReason)) << fileReason;
        ASSERT_TRUE(DecodePicture(std::vector<unsigned char>(c.bytes.begin(), c.bytes.end()),
                                  &fromMemory, &memoryReason))
            << memoryReason;
        EXPECT_EQ(fromFile.width, kWidth);
        EXPECT_EQ(fromFile.height, kHeight);
        ASSERT_EQ(fromFile.rgba.size(), std::size_t{kWidth} * kHeight * 4);
        ASSERT_EQ(fromMemory.rgba.size(), fromFile.rgba.size());
        EXPECT_EQ(std::memcmp(fromFile.rgba.data(), fromMemory.rgba.data(), fromFile.rgba.size()),
                  0);
    }
}

// A file cut inside its image data (a third of the way, or in its last scan or chunk) is refused
// from disk as from memory, with the same reason, and gives no pixels.
TEST(PictureStream, CutFilesAreRefusedFromDiskAsFromMemory) {
    TempDir dir("skyrig-stream");
    const std::vector<Case> cases = {
        {"PNG RGBA", Png(PNG_COLOR_TYPE_RGB_ALPHA, false, dir.path() + "/rgba.png")},
        {"JPEG baseline", Jpeg(false)},
        {"JPEG progressive", Jpeg(true)},
    };
    for (const Case& c : cases) {
        for (std::size_t keep : {c.bytes.size() / 3, c.bytes.size() - 20}) {
            SCOPED_TRACE(c.name + " cut to " + std::to_string(keep));
            const std::string cut = c.bytes.substr(0, keep);
            const std::string path = dir.path() + "/cut";
            ASSERT_TRUE(WriteBytes(path, cut));
            PictureData fromFile, fromMemory;
            std::string fileReason, memoryReason;
            EXPECT_FALSE(LoadPictureFile(path, &fromFile, &fileReason));
            EXPECT_FALSE(DecodePicture(std::vector<unsigned char>(cut.begin(), cut.end()),
                                       &fromMemory, &memoryReason));
            EXPECT_FALSE(fileReason.empty());
            EXPECT_EQ(fileReason, memoryReason);
            EXPECT_TRUE(fromFile.rgba.empty());
            EXPECT_EQ(fromFile.width, 0u);
        }
    }
}
