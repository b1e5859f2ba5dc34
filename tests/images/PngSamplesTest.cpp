// A PNG picture gives the samples stored in it, as a texture loader takes them: palette and
// transparency chunk expanded, every bit depth to 8 bits (16 bits by rounding), no gamma or
// colour conversion whatever chunks the file carries. Every colour type, legal bit depth and
// interlacing, each written with libpng from known samples and compared with the RGBA worked out
// here from those samples.

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PictureFile.h"
#include "PictureWriters.h"
#include "TempDir.h"

namespace {

// 9 x 7: every Adam7 pass holds pixels, some of them only a column or a row.
constexpr unsigned kWidth = 9, kHeight = 7;

// A sample spread over the whole range of the depth, different in every channel and pixel.
std::uint16_t SampleAt(unsigned pixel, unsigned channel, int bitDepth) {
    const std::uint32_t mixed = (pixel * 2654435761u) ^ (channel * 40503u) ^ (pixel << 11);
    return static_cast<std::uint16_t>((mixed >> 7) & ((1u << bitDepth) - 1));
}

std::uint8_t To8Bits(std::uint16_t sample, int bitDepth) {
    const double top = (1 << bitDepth) - 1;
    return static_cast<std::uint8_t>(std::lround(sample * 255.0 / top));
}

PngSamples MakePng(int colourType, int bitDepth, bool interlaced, bool transparency, double gamma) {
    PngSamples png;
    png.colourType = colourType;
    png.bitDepth = bitDepth;
    png.interlaced = interlaced;
    png.width = kWidth;
    png.height = kHeight;
    png.gamma = gamma;
    const unsigned channels = static_cast<unsigned>(ChannelsOf(colourType));
    for (unsigned p = 0; p < kWidth * kHeight; ++p)
        for (unsigned c = 0; c < channels; ++c) png.samples.push_back(SampleAt(p, c, bitDepth));
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        const unsigned entries = 1u << bitDepth;
        for (unsigned i = 0; i < entries * 3; ++i)
            png.palette.push_back(static_cast<std::uint8_t>(i * 89 + 17));
        if (transparency) {
            // Fewer alphas than entries: the rest are opaque.
            for (unsigned i = 0; i < (entries + 1) / 2; ++i)
                png.transparency.push_back(static_cast<std::uint16_t>(i * 97 % 256));
        }
    } else if (transparency) {
        // The first pixel's value is the transparent one; it recurs wherever the samples match.
        for (unsigned c = 0; c < channels; ++c) png.transparency.push_back(png.samples[c]);
    }
    png.hasTransparency = transparency;
    return png;
}

// RGBA of the stored samples, bottom row first.
std::vector<std::uint8_t> ExpectedRgba(const PngSamples& png) {
    const unsigned channels = static_cast<unsigned>(ChannelsOf(png.colourType));
    std::vector<std::uint8_t> rgba;
    for (unsigned row = png.height; row-- > 0;) {
        for (unsigned x = 0; x < png.width; ++x) {
            const std::uint16_t* s = &png.samples[(std::size_t{row} * png.width + x) * channels];
            std::uint8_t r, g, b, a = 255;
            if (png.colourType == PNG_COLOR_TYPE_PALETTE) {
                r = png.palette[3 * s[0]];
                g = png.palette[3 * s[0] + 1];
                b = png.palette[3 * s[0] + 2];
                if (png.hasTransparency && s[0] < png.transparency.size())
                    a = static_cast<std::uint8_t>(png.transparency[s[0]]);
            } else {
                const bool grey = channels <= 2;
                r = To8Bits(s[0], png.bitDepth);
                g = To8Bits(s[grey ? 0 : 1], png.bitDepth);
                b = To8Bits(s[grey ? 0 : 2], png.bitDepth);
                if (channels == 2 || channels == 4) a = To8Bits(s[channels - 1], png.bitDepth);
                bool transparent = png.hasTransparency;
                for (unsigned c = 0; png.hasTransparency && c < channels; ++c)
                    transparent = transparent && s[c] == png.transparency[c];
                if (transparent) a = 0;
            }
            rgba.insert(rgba.end(), {r, g, b, a});
        }
    }
    return rgba;
}

struct Kind {
    int colourType;
    const char* name;
    std::vector<int> depths;
    bool mayHaveTransparency;  // a tRNS chunk is legal for the type
};

}  // namespace

TEST(PngSamples, EveryColourTypeDepthAndInterlacingGivesTheStoredSamples) {
    const std::vector<Kind> kinds = {
        {PNG_COLOR_TYPE_GRAY, "grey", {1, 2, 4, 8, 16}, true},
        {PNG_COLOR_TYPE_GRAY_ALPHA, "grey+alpha", {8, 16}, false},
        {PNG_COLOR_TYPE_RGB, "RGB", {8, 16}, true},
        {PNG_COLOR_TYPE_RGB_ALPHA, "RGBA", {8, 16}, false},
        {PNG_COLOR_TYPE_PALETTE, "palette", {1, 2, 4, 8}, true},
    };
    TempDir dir("skyrig-png-samples");
    const std::string path = dir.path() + "/samples.png";
    for (const Kind& kind : kinds)
        for (int depth : kind.depths)
            for (bool interlaced : {false, true})
                for (bool transparency : {false, true})
                    for (double gamma : {0.0, 1.0, 0.45455, 1.0 / 2.8}) {
                        if (transparency && !kind.mayHaveTransparency) continue;
                        SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(depth) +
                                     " bits" + (interlaced ? " interlaced" : "") +
                                     (transparency ? " tRNS" : "") + " gAMA " +
                                     std::to_string(gamma));
                        const PngSamples png =
                            MakePng(kind.colourType, depth, interlaced, transparency, gamma);
                        ASSERT_TRUE(WritePngSamples(path, png));
                        PictureData picture;
                        std::string reason;
                        ASSERT_TRUE(LoadPictureFile(path, &picture, &reason)) << reason;
                        ASSERT_EQ(picture.width, kWidth);
                        ASSERT_EQ(picture.height, kHeight);
                        const std::vector<std::uint8_t> expected = ExpectedRgba(png);
                        ASSERT_EQ(picture.rgba.size(), expected.size());
                        int wrong = 0;
                        for (std::size_t i = 0; i < expected.size(); ++i)
                            wrong += picture.rgba[i] != expected[i];
                        EXPECT_EQ(wrong, 0) << "of " << expected.size() << " bytes";
                    }
}

// A picture whose compressed data is damaged stays refused (its chunk's check value made to
// match), as does one whose check value does not match.
TEST(PngSamples, CorruptImageDataIsRefused) {
    TempDir dir("skyrig-png-samples");
    const std::string path = dir.path() + "/corrupt.png";
    ASSERT_TRUE(WritePngSamples(path, MakePng(PNG_COLOR_TYPE_RGB, 8, false, false, 0.0)));
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::size_t idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    const auto byteAt = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    const std::size_t length = std::size_t{byteAt(idat - 4)} << 24 | byteAt(idat - 3) << 16 |
                               byteAt(idat - 2) << 8 | byteAt(idat - 1);
    struct Case {
        const char* what;
        std::size_t at;  // the byte flipped, counted from the chunk's data
        bool checkValueMatches;
    };
    const std::vector<Case> cases = {
        {"compressed stream header", 0, true},
        {"check value", length / 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = bytes;
        damaged[idat + 4 + c.at] = static_cast<char>(damaged[idat + 4 + c.at] ^ 0x5A);
        if (c.checkValueMatches) {
            const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(damaged.data() + idat),
                                    static_cast<uInt>(length + 4));
            for (int i = 0; i < 4; ++i)
                damaged[idat + 4 + length + i] = static_cast<char>(crc >> (24 - 8 * i));
        }
        ASSERT_TRUE(WriteBytes(path, damaged));
        PictureData picture;
        std::string reason;
        EXPECT_FALSE(LoadPictureFile(path, &picture, &reason));
        EXPECT_EQ(reason.rfind("it is not a readable PNG file", 0), 0u) << reason;
        EXPECT_TRUE(picture.rgba.empty());
    }
}
