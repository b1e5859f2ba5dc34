// JPEG pictures of every colour space a file may hold: grey, YCbCr and RGB as before, CMYK and
// YCCK converted to RGB (inverted, as Adobe's programs store them, when the file carries Adobe's
// marker), and the rest refused with a sentence a person understands.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "PictureFile.h"
#include "PictureWriters.h"
#include "TempDir.h"

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

namespace {

struct Rgb8 {
    int r, g, b;
};

}  // namespace

TEST(JpegColourSpaces, CmykPicturesComeOutAsTheColoursTheyPrint) {
    struct Case {
        const char* what;
        int givenSpace;                   // the samples handed to libjpeg
        int storedSpace;                  // what the file holds
        std::vector<std::uint8_t> given;  // one pixel's samples
        bool adobe;
        Rgb8 expected;
    };
    const std::vector<Case> cases = {
        // Adobe's inverted CMYK: 255 is no ink.
        {"Adobe CMYK, no ink", JCS_CMYK, JCS_CMYK, {255, 255, 255, 255}, true, {255, 255, 255}},
        {"Adobe CMYK, full cyan", JCS_CMYK, JCS_CMYK, {0, 255, 255, 255}, true, {0, 255, 255}},
        {"Adobe CMYK, yellow, half black",
         JCS_CMYK,
         JCS_CMYK,
         {255, 255, 0, 128},
         true,
         {128, 128, 0}},
        {"Adobe CMYK, full black", JCS_CMYK, JCS_CMYK, {255, 255, 255, 0}, true, {0, 0, 0}},
        // Stored as YCCK, as Adobe's programs often do; decoded back to the inverted CMYK given.
        {"Adobe YCCK, magenta", JCS_CMYK, JCS_YCCK, {255, 0, 255, 255}, true, {255, 0, 255}},
        // Plain CMYK without Adobe's marker: 255 is full ink.
        {"plain CMYK, no ink", JCS_CMYK, JCS_CMYK, {0, 0, 0, 0}, false, {255, 255, 255}},
        {"plain CMYK, full magenta", JCS_CMYK, JCS_CMYK, {0, 255, 0, 0}, false, {255, 0, 255}},
        {"plain CMYK, full black", JCS_CMYK, JCS_CMYK, {0, 0, 0, 255}, false, {0, 0, 0}},
        // The kinds read before, unchanged.
        {"grey", JCS_GRAYSCALE, JCS_GRAYSCALE, {90}, false, {90, 90, 90}},
        {"colour as YCbCr", JCS_RGB, JCS_YCbCr, {200, 40, 120}, false, {200, 40, 120}},
        {"colour as RGB", JCS_RGB, JCS_RGB, {200, 40, 120}, true, {200, 40, 120}},
    };
    TempDir dir("skyrig-jpeg");
    const std::string path = dir.path() + "/picture.jpg";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An 8 x 8 picture of one colour: one block, nearly exact at quality 100.
        std::vector<std::uint8_t> samples;
        for (int i = 0; i < 64; ++i) samples.insert(samples.end(), c.given.begin(), c.given.end());
        ASSERT_TRUE(WriteBytes(path, JpegBytes(8, 8, static_cast<int>(c.given.size()), c.givenSpace,
                                               samples, c.adobe, false, c.storedSpace)));
        PictureData picture;
        std::string reason;
        ASSERT_TRUE(LoadPictureFile(path, &picture, &reason)) << reason;
        ASSERT_EQ(picture.rgba.size(), 8u * 8u * 4u);
        for (std::size_t p = 0; p < 64; p += 9) {
            const std::uint8_t* px = &picture.rgba[4 * p];
            EXPECT_NEAR(px[0], c.expected.r, 3) << "pixel " << p;
            EXPECT_NEAR(px[1], c.expected.g, 3) << "pixel " << p;
            EXPECT_NEAR(px[2], c.expected.b, 3) << "pixel " << p;
            EXPECT_EQ(px[3], 255);
        }
    }
}

// A JPEG whose two samples a pixel name no colour space this program draws is refused, saying so.
TEST(JpegColourSpaces, AnUnknownColourSpaceIsRefusedWithASentence) {
    TempDir dir("skyrig-jpeg");
    const std::string path = dir.path() + "/two.jpg";
    std::vector<std::uint8_t> samples(8 * 8 * 2, 100);
    ASSERT_TRUE(WriteBytes(path, JpegBytes(8, 8, 2, JCS_UNKNOWN, samples, false)));
    PictureData picture;
    std::string reason;
    EXPECT_FALSE(LoadPictureFile(path, &picture, &reason));
    EXPECT_EQ(reason,
              "it is a JPEG file of 2 colour channels; only grey, colour (RGB or YCbCr) and "
              "CMYK pictures can be used");
    EXPECT_TRUE(picture.rgba.empty());
}
