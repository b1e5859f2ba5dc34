// The bitmap loader on small files built byte by byte: one table of files and the pixels each must
// yield, then the file-level behaviour (missing files, other formats, reloads) and the copies.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "BmpBuilder.h"
#include "PictureFile.h"

namespace {

using Rgba = std::array<std::uint8_t, 4>;
using Pixels = std::vector<Rgba>;

const Rgba kEmpty = {0, 0, 0, 0};          // no data in the file
const Rgba kOpaqueBlack = {0, 0, 0, 255};  // index beyond the palette, or an unused alpha byte

struct Decoded {
    bool loaded;
    unsigned width, height;
    Pixels pixels;
};

Pixels pixelsOf(const CBitmap& bitmap) {
    Pixels out(std::size_t{bitmap.Width()} * bitmap.Height());
    bitmap.CopyPixels(out.data(), 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
    return out;
}

Decoded decode(const Bytes& file) {
    CBitmap bitmap;
    const bool loaded = bitmap.LoadFromMemory(file.data(), file.size());
    return {loaded, bitmap.Width(), bitmap.Height(), pixelsOf(bitmap)};
}

// A palette entry's colour as decoded: opaque, whatever the fourth byte says.
Rgba opaque(std::array<std::uint8_t, 4> entry) {
    return {entry[0], entry[1], entry[2], 255};
}

// A full 256-entry palette (an 8-bit file's pixel data follows all of them): entry i is
// (i, 255 - i, i / 2) with a fourth byte of 0, as most writers leave it.
std::array<std::uint8_t, 4> entry8(int i) {
    return {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
            static_cast<std::uint8_t>(i / 2), 0};
}
Bytes palette8() {
    Bytes out;
    for (int i = 0; i < 256; ++i) {
        const auto e = entry8(i);
        out.insert(out.end(), {e[2], e[1], e[0], e[3]});
    }
    return out;
}
Rgba P(int i) {
    return opaque(entry8(i));
}

Pixels repeat(std::size_t n, Rgba pixel) {
    return Pixels(n, pixel);
}

struct LoadCase {
    std::string name;
    Bytes file;
    bool loads;
    unsigned width, height;
    Pixels pixels;  // buffer order: rows as stored in the file
};

std::ostream& operator<<(std::ostream& os, const LoadCase& c) {
    return os << c.name;
}

// 25 pixels of 4 bits per row: indices k % 16 in row 0 and 15 - k % 16 in row 1; the stored row
// is 16 bytes (13 of pixels, the last half-byte unused, 3 of fill).
LoadCase fourBit25Wide() {
    std::array<std::array<std::uint8_t, 4>, 16> entries;
    BmpBuilder b(25, 2, 4);
    Bytes palette;
    for (int i = 0; i < 16; ++i) {
        entries[i] = {static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i),
                      static_cast<std::uint8_t>(i), 7};
        palette.insert(palette.end(), {entries[i][2], entries[i][1], entries[i][0], 7});
    }
    Bytes data;
    Pixels expected;
    for (int y = 0; y < 2; ++y) {
        auto index = [&](int k) { return y == 0 ? k % 16 : 15 - k % 16; };
        for (int k = 0; k < 26; k += 2) {
            const int low = k + 1 < 25 ? index(k + 1) : 0xF;  // unused half-byte
            data.push_back(static_cast<std::uint8_t>(index(k) << 4 | low));
        }
        data.insert(data.end(), {0xEE, 0xEE, 0xEE});
        for (int k = 0; k < 25; ++k) expected.push_back(opaque(entries[index(k)]));
    }
    return {"FourBit25WideRowsOf16Bytes",
            b.paletteBytes(palette).data(data).bytes(),
            true,
            25,
            2,
            expected};
}

LoadCase runLengthDelta200() {
    Pixels expected = repeat(16 * 16, kEmpty);
    expected[200] = P(3);  // row 12, column 8: x moved forward by 200 from (0, 0)
    return {"RunLengthDelta200MovesForward",
            BmpBuilder(16, 16, 8)
                .compression(1)
                .paletteBytes(palette8())
                .data({0, 2, 200, 0, 1, 3, 0, 1})
                .bytes(),
            true,
            16,
            16,
            expected};
}

std::vector<LoadCase> loadCases() {
    const std::array<std::uint8_t, 4> black = {10, 20, 30, 0}, white = {200, 100, 50, 0};
    std::vector<LoadCase> cases = {
        {"TwentyFourBit2x2RowsPadded",
         BmpBuilder(2, 2, 24)
             .data({1, 2, 3, 4, 5, 6, 0xEE, 0xEE, 7, 8, 9, 10, 11, 12, 0xEE, 0xEE})
             .bytes(),
         true, 2, 2, {{3, 2, 1, 255}, {6, 5, 4, 255}, {9, 8, 7, 255}, {12, 11, 10, 255}}},
        {"OneBit3WideMostSignificantBitFirst",
         BmpBuilder(3, 2, 1)
             .palette({black, white})
             .data({0xBF, 0xFF, 0xFF, 0xFF, 0x5F, 0xFF, 0xFF, 0xFF})
             .bytes(),
         true, 3, 2,
         {opaque(white), opaque(black), opaque(white), opaque(black), opaque(white),
          opaque(black)}},
        fourBit25Wide(),
        {"EightBitPaletteIsOpaque",
         BmpBuilder(2, 1, 8).paletteBytes(palette8()).data({0, 200, 0xEE, 0xEE}).bytes(), true, 2,
         1, {P(0), P(200)}},
        {"EightBitPaletteEntryByteOrder",
         BmpBuilder(1, 1, 8)
             .paletteBytes(concat({{1, 2, 3, 0}, Bytes(1020, 0)}))
             .data({0, 0, 0, 0})
             .bytes(),
         true, 1, 1, {{3, 2, 1, 255}}},
        {"SixteenBit555TopBitIgnored",
         BmpBuilder(3, 1, 16).data(concat({le16s({0x7FFF, 0x801F, 0x7C00}), {0xEE, 0xEE}})).bytes(),
         true, 3, 1, {{248, 248, 248, 255}, {0, 0, 248, 255}, {248, 0, 0, 255}}},
        {"TwentyFourBitTopDown",
         BmpBuilder(2, -2, 24)
             .data({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0})
             .bytes(),
         true, 2, 2, {{3, 2, 1, 255}, {6, 5, 4, 255}, {9, 8, 7, 255}, {12, 11, 10, 255}}},
        {"ThirtyTwoBitRealAlphaKept",
         BmpBuilder(2, 1, 32).data({1, 2, 3, 0, 4, 5, 6, 200}).bytes(), true, 2, 1,
         {{3, 2, 1, 0}, {6, 5, 4, 200}}},
        {"ThirtyTwoBitUnusedAlphaOpaque",
         BmpBuilder(2, 1, 32).data({1, 2, 3, 0, 4, 5, 6, 0}).bytes(), true, 2, 1,
         {{3, 2, 1, 255}, {6, 5, 4, 255}}},
        // 5-6-5 with the common 40-byte header: the masks follow the header, the pixel data
        // follows the masks, so the loader must not take those pixel bytes as an alpha mask.
        {"BitFields565",
         BmpBuilder(2, 1, 16)
             .compression(3)
             .afterHeader(le32s({0xF800, 0x07E0, 0x001F}))
             .data(le16s({0xFFFF, 0x0821}))
             .bytes(),
         true, 2, 1, {{255, 255, 255, 255}, {15, 7, 15, 255}}},
        {"BitFields32With40ByteHeaderHasNoAlphaMask",
         BmpBuilder(1, 1, 32)
             .compression(3)
             .afterHeader(le32s({0x00FF0000, 0x0000FF00, 0x000000FF}))
             .data({0x30, 0x20, 0x10, 0x00})
             .bytes(),
         true, 1, 1, {{0x10, 0x20, 0x30, 255}}},
        {"BitFields52ByteHeaderHasNoAlphaMask",
         BmpBuilder(1, 1, 32)
             .compression(3)
             .headerSize(52)
             .headerMasks(0x00FF0000, 0x0000FF00, 0x000000FF, 0)
             .data({1, 2, 3, 0x80})
             .bytes(),
         true, 1, 1, {{3, 2, 1, 255}}},
        {"BitFields56ByteHeaderAlphaKept",
         BmpBuilder(2, 1, 32)
             .compression(3)
             .headerSize(56)
             .headerMasks(0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
             .data({1, 2, 3, 0, 4, 5, 6, 128})
             .bytes(),
         true, 2, 1, {{3, 2, 1, 0}, {6, 5, 4, 128}}},
        {"BitFields108ByteHeaderNarrowMasks",
         BmpBuilder(1, 1, 16)
             .compression(3)
             .headerSize(108)
             .headerMasks(0x0F00, 0x00F0, 0x000F, 0xF000)
             .data(le16s({0x8F10}))
             .bytes(),
         true, 1, 1, {{255, 31, 0, 143}}},
        {"BitFields24BitDecodesNothing",
         BmpBuilder(1, 1, 24)
             .compression(3)
             .afterHeader(le32s({0xFF0000, 0xFF00, 0xFF}))
             .data({1, 2, 3, 0})
             .bytes(),
         true, 1, 1, {kOpaqueBlack}},
        {"RunLengthExample",
         BmpBuilder(4, 2, 8)
             .compression(1)
             .paletteBytes(palette8())
             .data({3, 5, 0, 0, 2, 7, 0, 1})
             .bytes(),
         true, 4, 2, {P(5), P(5), P(5), kEmpty, P(7), P(7), kEmpty, kEmpty}},
        // Absolute run of 3 (padded to an even file position), absolute run of 4 (no pad), then a
        // delta of (1, 1) and a run of 2.
        {"RunLengthAbsoluteOddEvenAndDelta",
         BmpBuilder(10, 2, 8)
             .compression(1)
             .paletteBytes(palette8())
             .data({0, 3, 1, 2, 3, 0, 0, 4, 4, 5, 6, 1, 0, 2, 1, 1, 2, 6, 0, 1})
             .bytes(),
         true, 10, 2,
         {P(1), P(2), P(3), P(4), P(5), P(6), P(1), kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,
          kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, P(6), P(6)}},
        runLengthDelta200(),
        {"RunLengthOutsideBufferDroppedAndGoesOn",
         BmpBuilder(2, 2, 8)
             .compression(1)
             .paletteBytes(palette8())
             .data({0, 2, 5, 0, 1, 9, 0, 0, 1, 3, 3, 4, 0, 1})
             .bytes(),
         true, 2, 2, {kEmpty, kEmpty, P(3), P(4)}},
        {"RunLengthIndexBeyondFourBitPalette",
         BmpBuilder(4, 1, 4)
             .compression(1)
             .paletteBytes(Bytes(64, 0x11))
             .data({2, 3, 2, 200, 0, 1})
             .bytes(),
         true, 4, 1,
         {{0x11, 0x11, 0x11, 255}, {0x11, 0x11, 0x11, 255}, kOpaqueBlack, kOpaqueBlack}},
        {"RunLengthWithoutEndCode",
         BmpBuilder(4, 1, 8).compression(1).paletteBytes(palette8()).data({2, 5, 1}).bytes(), true,
         4, 1, {P(5), P(5), kEmpty, kEmpty}},
        {"RunLengthFourBitNotDecoded",
         BmpBuilder(2, 1, 4).compression(2).paletteBytes(Bytes(64, 0x11)).data({2, 0x12}).bytes(),
         true, 2, 1, {kEmpty, kEmpty}},
        {"UnsupportedDepthDecodesNothing",
         BmpBuilder(2, 1, 2).data({0xFF, 0xFF, 0xFF, 0xFF}).bytes(), true, 2, 1, {kEmpty, kEmpty}},
        // Row 0 complete, row 1 holds one whole pixel and one byte of the next.
        {"TruncatedTwentyFourBit",
         [] {
             Bytes f = BmpBuilder(3, 3, 24).data(Bytes(36, 9)).bytes();
             f.resize(54 + 12 + 4);
             return f;
         }(),
         true, 3, 3,
         [] {
             Pixels p = repeat(9, kEmpty);
             for (int i : {0, 1, 2, 3}) p[i] = {9, 9, 9, 255};
             return p;
         }()},
        {"TruncatedThirtyTwoBitWithoutAlpha",
         [] {
             Bytes f = BmpBuilder(2, 2, 32).data({1, 2, 3, 0, 4, 5, 6, 0}).bytes();
             f.resize(54 + 5);
             return f;
         }(),
         true, 2, 2, {{3, 2, 1, 255}, kOpaqueBlack, kOpaqueBlack, kOpaqueBlack}},
        {"WidthAtLimitLoads", BmpBuilder(16384, 1, 24).bytes(), true, 16384, 1,
         repeat(16384, kEmpty)},
        {"WidthOverLimitRefused", BmpBuilder(16385, 1, 24).data(Bytes(64, 1)).bytes(), false, 0, 0,
         {}},
        {"TopDownHeightOverLimitRefused", BmpBuilder(1, -16385, 24).data(Bytes(64, 1)).bytes(),
         false, 0, 0, {}},
        {"MostNegativeWidthRefused", BmpBuilder(INT32_MIN, 1, 24).bytes(), false, 0, 0, {}},
        {"SignatureMissing",
         [] {
             Bytes f = BmpBuilder(1, 1, 24).data({1, 2, 3, 0}).bytes();
             f[1] = 'N';
             return f;
         }(),
         false, 0, 0, {}},
        {"EmptyInput", {}, false, 0, 0, {}},
    };
    return cases;
}

class BitmapLoadTable : public ::testing::TestWithParam<LoadCase> {};

TEST_P(BitmapLoadTable, DecodesAsExpected) {
    const LoadCase& c = GetParam();
    const Decoded d = decode(c.file);
    EXPECT_EQ(d.loaded, c.loads);
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    ASSERT_EQ(d.pixels.size(), c.pixels.size());
    for (std::size_t i = 0; i < c.pixels.size(); ++i) {
        EXPECT_EQ(d.pixels[i], c.pixels[i]) << "pixel " << i;
    }
}

// The picture loader decodes bitmaps straight into a buffer it does not clear: it gives every
// case's pixels, so no byte is left as the allocator handed it over (here a block of the same
// size filled with 0xEE and freed just before, or the sanitizer's fill).
TEST_P(BitmapLoadTable, ThePictureLoaderGivesTheSamePixels) {
    const LoadCase& c = GetParam();
    const std::size_t bytes = c.pixels.size() * 4;
    if (bytes > 0) {
        std::unique_ptr<std::uint8_t[]> used(new std::uint8_t[bytes]);
        std::fill_n(used.get(), bytes, 0xEE);
        asm volatile("" : : "r"(used.get()) : "memory");  // the fill is not left out
    }
    PictureData picture;
    std::string reason;
    const bool loaded = DecodePicture(c.file, &picture, &reason);
    EXPECT_EQ(loaded, c.loads) << reason;
    if (!c.loads) return;
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    ASSERT_EQ(picture.rgba.size(), bytes);
    for (std::size_t i = 0; i < c.pixels.size(); ++i) {
        const Rgba got = {picture.rgba[4 * i], picture.rgba[4 * i + 1], picture.rgba[4 * i + 2],
                          picture.rgba[4 * i + 3]};
        EXPECT_EQ(got, c.pixels[i]) << "pixel " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BitmapLoadTable, ::testing::ValuesIn(loadCases()),
                         [](const auto& info) { return info.param.name; });

// A file that ends before its file header and the info header it declares are complete is not
// a bitmap, however many of the fields it does hold.
TEST(BitmapLoad, FileEndingInsideItsHeadersRefused) {
    const Bytes v3 = BmpBuilder(2, 2, 24).data(Bytes(16, 9)).bytes();  // 40-byte header
    const Bytes v4 = BmpBuilder(1, 1, 32).headerSize(108).data({1, 2, 3, 4}).bytes();
    struct Cut {
        const Bytes* file;
        std::size_t length;
    };
    const Cut cuts[] = {{&v3, 2},  {&v3, 10}, {&v3, 13}, {&v3, 14}, {&v3, 17},
                        {&v3, 18}, {&v3, 30}, {&v3, 53}, {&v4, 54}, {&v4, 121}};
    for (const Cut& cut : cuts) {
        const Bytes file(cut.file->begin(), cut.file->begin() + cut.length);
        CBitmap bitmap;
        EXPECT_FALSE(bitmap.LoadFromMemory(file.data(), file.size())) << cut.length;
        EXPECT_EQ(bitmap.Width(), 0u) << cut.length;
        EXPECT_EQ(bitmap.Height(), 0u) << cut.length;
    }
    // Complete headers with no pixel data at all still load: the pixels are the file's to lack.
    for (const Cut& whole : {Cut{&v3, 54}, Cut{&v4, 122}}) {
        CBitmap bitmap;
        EXPECT_TRUE(bitmap.LoadFromMemory(whole.file->data(), whole.length)) << whole.length;
    }
}

TEST(BitmapLoad, TopDownTwinHasSameSizeAndRowsReversed) {
    const Bytes rowA = {1, 2, 3, 4, 5, 6, 0, 0}, rowB = {7, 8, 9, 10, 11, 12, 0, 0};
    const Decoded bottomUp = decode(BmpBuilder(2, 2, 24).data(concat({rowA, rowB})).bytes());
    const Decoded topDown = decode(BmpBuilder(2, -2, 24).data(concat({rowB, rowA})).bytes());
    ASSERT_TRUE(bottomUp.loaded && topDown.loaded);
    EXPECT_EQ(topDown.width, bottomUp.width);
    EXPECT_EQ(topDown.height, bottomUp.height);
    const Pixels& u = bottomUp.pixels;
    EXPECT_EQ(topDown.pixels, (Pixels{u[2], u[3], u[0], u[1]}));
}

TEST(CColor, ConvertExamples) {
    EXPECT_EQ(CBitmap::CColor::Convert(31, 5, 8), 255u);
    EXPECT_EQ(CBitmap::CColor::Convert(1, 5, 8), 15u);
    EXPECT_EQ(CBitmap::CColor::Convert(255, 8, 5), 31u);
    EXPECT_EQ(CBitmap::CColor::Convert(1, 8, 16), 511u);
    EXPECT_EQ(CBitmap::CColor::Convert(0, 5, 8), 0u);
    EXPECT_EQ(CBitmap::CColor::Convert(200, 8, 8), 200u);
}

class BitmapCopy : public ::testing::Test {
protected:
    void SetUp() override {
        const Bytes file =
            BmpBuilder(2, 1, 32).data({0x30, 0x20, 0x10, 0x80, 0xFF, 0x00, 0xF8, 0x01}).bytes();
        ASSERT_TRUE(bitmap.LoadFromMemory(file.data(), file.size()));
    }
    CBitmap bitmap;  // pixels (0x10, 0x20, 0x30, 0x80) and (0xF8, 0x00, 0xFF, 0x01)
};

TEST_F(BitmapCopy, PacksFiveSixFiveIntoTwoBytes) {
    std::array<std::uint8_t, 5> out;
    out.fill(0xA5);
    bitmap.CopyPixels(out.data(), 0xF800, 0x07E0, 0x001F, 0);
    const unsigned first = (0x10 >> 3) << 11 | (0x20 >> 2) << 5 | (0x30 >> 3);
    const unsigned second = (0xF8 >> 3) << 11 | 0 << 5 | (0xFF >> 3);
    EXPECT_EQ(out[0] | out[1] << 8, first);
    EXPECT_EQ(out[2] | out[3] << 8, second);
    EXPECT_EQ(out[4], 0xA5);  // exactly two bytes per pixel
}

TEST_F(BitmapCopy, PacksBgraAndAlphaOnly) {
    std::array<std::uint8_t, 8> bgra;
    bitmap.CopyPixels(bgra.data(), 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    EXPECT_EQ(bgra, (std::array<std::uint8_t, 8>{0x30, 0x20, 0x10, 0x80, 0xFF, 0x00, 0xF8, 0x01}));
    std::array<std::uint8_t, 3> alpha;
    alpha.fill(0xA5);
    bitmap.CopyPixels(alpha.data(), 0, 0, 0, 0xFF);
    EXPECT_EQ(alpha, (std::array<std::uint8_t, 3>{0x80, 0x01, 0xA5}));
}

TEST_F(BitmapCopy, WidensNarrowChannelsWithOnes) {
    // Two 16-bit fields: red 0x10 widens to 0x10FF, green 0x20 to 0x20FF.
    std::array<std::uint8_t, 8> out;
    bitmap.CopyPixels(out.data(), 0xFFFF, 0xFFFF0000, 0, 0);
    EXPECT_EQ(out[0] | out[1] << 8, 0x10FF);
    EXPECT_EQ(out[2] | out[3] << 8, 0x20FF);
    EXPECT_EQ(out[6] | out[7] << 8, 0x0000);  // green 0 stays 0
}

TEST_F(BitmapCopy, MasksOver32BitsWriteNothing) {
    std::array<std::uint8_t, 16> out;
    out.fill(0xA5);
    bitmap.CopyPixels(out.data(), 0xFFFF, 0xFFFF0000, 0xFF, 0);
    for (auto b : out) EXPECT_EQ(b, 0xA5);
}

// Files on disk: the same decoding as from memory, and the refusals.
class BitmapFiles : public ::testing::Test {
protected:
    std::string path(const std::string& name) {
        const std::string p = ::testing::TempDir() + "bitmap_load_" + name;
        made.push_back(p);
        return p;
    }
    std::string write(const std::string& name, const Bytes& bytes) {
        const std::string p = path(name);
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    void TearDown() override {
        for (const auto& p : made) std::remove(p.c_str());
    }
    std::vector<std::string> made;
    const Bytes good = BmpBuilder(2, 1, 24).data({1, 2, 3, 4, 5, 6, 0, 0}).bytes();
};

TEST_F(BitmapFiles, LoadReadsTheWholeFile) {
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.Load(write("good.bmp", good).c_str()));
    EXPECT_EQ(pixelsOf(bitmap), decode(good).pixels);
    EXPECT_EQ(bitmap.Width(), 2u);
}

TEST_F(BitmapFiles, MissingFileRefusedAndObjectUnchanged) {
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.Load(write("good.bmp", good).c_str()));
    EXPECT_FALSE(bitmap.Load(path("missing.bmp").c_str()));
    EXPECT_EQ(bitmap.Width(), 2u);
    EXPECT_EQ(pixelsOf(bitmap), decode(good).pixels);
}

TEST_F(BitmapFiles, PngRefusedAndObjectEmptied) {
    const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D',
                       'R',  0,   0,   0,   1,    0,    0,    0,    1, 8, 6, 0,  0,   0};
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.Load(write("good.bmp", good).c_str()));
    EXPECT_FALSE(bitmap.Load(write("picture.png", png).c_str()));
    EXPECT_EQ(bitmap.Width(), 0u);
    EXPECT_EQ(bitmap.Height(), 0u);
}

TEST_F(BitmapFiles, OversizeRefusedAndObjectEmptied) {
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.Load(write("good.bmp", good).c_str()));
    EXPECT_FALSE(bitmap.Load(write("huge.bmp", BmpBuilder(20000, 20000, 32).bytes()).c_str()));
    EXPECT_EQ(bitmap.Width(), 0u);
    std::array<std::uint8_t, 4> out;
    out.fill(0xA5);
    bitmap.CopyPixels(out.data(), 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
    EXPECT_EQ(out[0], 0xA5);  // nothing left to copy
}

TEST_F(BitmapFiles, TenByteFileRefusedAndObjectEmptied) {
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.Load(write("good.bmp", good).c_str()));
    const Bytes head(good.begin(), good.begin() + 10);
    EXPECT_FALSE(bitmap.Load(write("head.bmp", head).c_str()));
    EXPECT_EQ(bitmap.Width(), 0u);
    EXPECT_EQ(bitmap.Height(), 0u);
}

TEST_F(BitmapFiles, DirectoryRefused) {
    CBitmap bitmap;
    EXPECT_FALSE(bitmap.Load(::testing::TempDir().c_str()));
}

// A FIFO without a writer used to block Load in open() for ever; the load runs in a child that an
// alarm ends, so a hang fails the test.
TEST_F(BitmapFiles, FifoRefusedWithoutWaitingForAWriter) {
    const std::string fifo = path("fifo.bmp");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EXIT(
        {
            alarm(5);
            CBitmap bitmap;
            std::_Exit(bitmap.Load(fifo.c_str()) ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The reproducer: 26 bytes declaring 16384 x 16384 pixels decoded to a gigabyte of zeros.
TEST(BitmapSizeBound, ADeclaredSizeFarBeyondThePixelDataIsRefused) {
    std::ifstream in(std::string(SKYRIG_SOURCE_TREE) + "/tests/images/faults/huge-declared.bmp",
                     std::ios::binary);
    const Bytes huge((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(huge.size(), 26u);
    EXPECT_FALSE(decode(huge).loaded);
}

// Files just inside and just outside the bound: twice the pixels the data can set, and at least
// 2^20 pixels whatever the file holds.
TEST(BitmapSizeBound, TheBoundFollowsWhatTheDataCanSet) {
    struct Case {
        const char* name;
        Bytes file;
        bool loads;
    };
    // Run-length data: runs of 255 pixels of colour 7, each row ending in an end-of-line code.
    const auto runs = [](int width, int rows) {
        Bytes d;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < width; x += 255) d.insert(d.end(), {255, 7});
            d.insert(d.end(), {0, 0});
        }
        return d;
    };
    const Case cases[] = {
        {"SmallPictureWithoutDataLoads", BmpBuilder(1024, 1024, 24).bytes(), true},
        {"OnePixelMoreWithoutDataIsRefused", BmpBuilder(1024, 1025, 24).bytes(), false},
        // 2048 x 2048 pixels of 24 bits: 1.5 MiB of data sets half of them and may be short...
        {"HalfTheDataLoads", BmpBuilder(2048, 2048, 24).data(Bytes(2048 * 3 * 1024)).bytes(), true},
        // ... but not shorter than that.
        {"LessThanHalfIsRefused",
         BmpBuilder(2048, 2048, 24).data(Bytes(2048 * 3 * 1024 - 3)).bytes(), false},
        {"OneBitPixelsSetEightAByte",
         BmpBuilder(4096, 4096, 1)
             .palette({{0, 0, 0, 0}, {255, 255, 255, 0}})
             .data(Bytes(4096 / 8 * 2048))
             .bytes(),
         true},
        {"RunLengthRunsExpandAsFarAsTheyReach",
         BmpBuilder(4096, 1024, 8)
             .compression(1)
             .paletteBytes(palette8())
             .data(runs(4096, 1024))
             .bytes(),
         true},
        {"RunLengthWithoutDataIsRefused",
         BmpBuilder(4096, 1024, 8).compression(1).paletteBytes(palette8()).bytes(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(c.file).loaded, c.loads) << c.name;
}

}  // namespace

namespace {

TEST(BitmapBuffer, ZeroedWritableAndMovableAtEverySize) {
    const std::size_t mb = std::size_t{1} << 20;
    for (std::size_t size :
         {std::size_t{1}, std::size_t{4096}, 8 * mb - 1, 8 * mb, 8 * mb + 1, 20 * mb + 3}) {
        BitmapBuffer buffer = BitmapBuffer::allocate(size);
        ASSERT_TRUE(buffer) << size;
        ASSERT_EQ(buffer.size(), size);
        EXPECT_TRUE(std::all_of(buffer.data(), buffer.data() + size, [](auto b) { return b == 0; }))
            << size;
        buffer.data()[0] = 1;
        buffer.data()[size - 1] = 2;
        BitmapBuffer moved = std::move(buffer);
        EXPECT_FALSE(buffer);
        EXPECT_EQ(moved.data()[size - 1], 2);
    }
    EXPECT_FALSE(BitmapBuffer::allocate(0));
}

// A picture big enough for the file and pixel buffers to be kernel mappings, through Load.
TEST_F(BitmapFiles, LargeFileDecodesCompletely) {
    const int w = 2048, h = 2048;
    Bytes data(std::size_t{w} * 3 * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &data[(static_cast<std::size_t>(y) * w + x) * 3];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x ^ y);
        }
    }
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.Load(write("large.bmp", BmpBuilder(w, h, 24).data(data).bytes()).c_str()));
    const Pixels pixels = pixelsOf(bitmap);
    for (int y : {0, 1, 1000, h - 1}) {
        for (int x : {0, 5, 1999, w - 1}) {
            const Rgba expected = {static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>(y),
                                   static_cast<std::uint8_t>(x), 255};
            EXPECT_EQ(pixels[static_cast<std::size_t>(y) * w + x], expected) << x << ", " << y;
        }
    }
}

}  // namespace
