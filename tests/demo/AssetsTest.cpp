// The pictures: our bitmap writer's files read back through the bitmap loader with their alpha,
// every picture at most 256 pixels a side, and soft edges where the demo blends.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "Bitmap.h"
#include "BitmapWriter.h"
#include "Pictures.h"

namespace {

TEST(BitmapWriter, LoaderReadsBackEveryChannelIncludingAlpha) {
    Picture picture;
    picture.width = 3;
    picture.height = 2;
    for (int i = 0; i < 6; ++i) {
        picture.rgba.push_back(static_cast<uint8_t>(10 * i));
        picture.rgba.push_back(static_cast<uint8_t>(10 * i + 1));
        picture.rgba.push_back(static_cast<uint8_t>(10 * i + 2));
        picture.rgba.push_back(static_cast<uint8_t>(255 - 40 * i));
    }
    const std::vector<uint8_t> file = EncodeBitmap(picture);
    EXPECT_EQ(file.size(), 14u + 108u + 6u * 4u);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadFromMemory(file.data(), file.size()));
    ASSERT_EQ(bitmap.Width(), 3u);
    ASSERT_EQ(bitmap.Height(), 2u);
    std::vector<uint8_t> pixels(6 * 4);
    bitmap.CopyPixels(pixels.data(), 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
    EXPECT_EQ(pixels, picture.rgba);  // row 0 is the bottom row in both
}

TEST(BitmapWriter, MalformedPictureIsNotWritten) {
    Picture picture;
    picture.width = 4;
    picture.height = 4;
    picture.rgba.resize(10);
    EXPECT_FALSE(WriteBitmapFile("/tmp/skyrig-never-written.bmp", picture));
    EXPECT_FALSE(WriteBitmapFile("/nonexistent-dir/x.bmp", Picture{1, 1, {1, 2, 3, 4}}));
}

TEST(Pictures, SizesAndNamesAsTheSceneNeedsThem) {
    std::set<std::string> names;
    for (const NamedPicture& named : MakePictures()) {
        EXPECT_TRUE(names.insert(named.file).second) << named.file;
        EXPECT_GT(named.picture.width, 0) << named.file;
        EXPECT_LE(named.picture.width, 256) << named.file;
        EXPECT_LE(named.picture.height, 256) << named.file;
        EXPECT_EQ(named.picture.rgba.size(),
                  static_cast<size_t>(named.picture.width) * named.picture.height * 4);
        EXPECT_EQ(named.file.substr(named.file.size() - 4), ".bmp");
    }
    EXPECT_EQ(names.count("smoke.bmp"), 1u);
}

// Fraction of pixels whose alpha is strictly between transparent and opaque.
float SoftFraction(const Picture& picture) {
    int soft = 0;
    for (size_t i = 3; i < picture.rgba.size(); i += 4)
        if (picture.rgba[i] > 8 && picture.rgba[i] < 247) ++soft;
    return static_cast<float>(soft) / static_cast<float>(picture.rgba.size() / 4);
}

TEST(Pictures, SmokeFlamesAndLightsHaveSoftEdgesAndClearCorners) {
    std::map<std::string, Picture> byName;
    for (NamedPicture& named : MakePictures()) byName[named.file] = named.picture;
    for (const char* file : {"smoke.bmp", "flame.bmp", "flame_small.bmp", "light.bmp"}) {
        const Picture& picture = byName.at(file);
        EXPECT_GT(SoftFraction(picture), 0.1f) << file;
        // The bottom-left corner is fully transparent: no hard square edge shows.
        EXPECT_EQ(picture.rgba[3], 0) << file;
    }
    // The sky is solid at the horizon and clear above the arena's ceiling, where the overlay
    // text shows.
    const Picture& sky = byName.at("sky.bmp");
    const size_t topRow = static_cast<size_t>(sky.height - 1) * sky.width * 4;
    EXPECT_EQ(sky.rgba[3], 255);
    EXPECT_EQ(sky.rgba[topRow + 3], 0);
}

}  // namespace
