// Writes the picture fuzzer's seed corpus: a small PNG of every colour type and bit depth (some
// interlaced, with a transparency chunk or a gamma chunk), JPEG pictures of every colour space
// the decoder takes; the picture bombs of tests/images/faults are copied in beside them. Built
// and run by hand from the top folder:
//   g++ -std=c++17 -I tests/images fuzz/picture/make_seeds.cpp tests/images/PictureWriters.cpp
//       -lpng -ljpeg -o /tmp/make_seeds && /tmp/make_seeds fuzz/picture/corpus
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "PictureWriters.h"

namespace {

// Describes a 9 by 7 PNG of the given colour type and bit depth, with samples spread over the
// depth's range and the gamma stored as given.
PngSamples Png(int type, int depth, bool interlaced, bool transparency, double gamma) {
    PngSamples png;
    png.colourType = type;
    png.bitDepth = depth;
    png.interlaced = interlaced;
    png.width = 9;
    png.height = 7;
    png.gamma = gamma;
    const int channels = ChannelsOf(type);
    for (unsigned i = 0; i < 9 * 7 * static_cast<unsigned>(channels); ++i)
        png.samples.push_back(static_cast<std::uint16_t>((i * 2654435761u >> 9) % (1u << depth)));
    if (type == PNG_COLOR_TYPE_PALETTE) {
        // Three bytes for each of the two-to-the-depth entries: depth 2 gives 12 bytes, four RGB
        // entries, one for every index a sample can hold.
        for (unsigned i = 0; i < (3u << depth); ++i)
            png.palette.push_back(static_cast<std::uint8_t>(i * 89));
        // For a palette the transparency lists alpha per entry: the first entry fully transparent,
        // the second half, the rest opaque.
        if (transparency) png.transparency = {0, 128};
    } else if (transparency) {
        // For grey and RGB the transparent colour is the first pixel's own channels, so at least
        // that pixel matches it.
        png.transparency.assign(png.samples.begin(), png.samples.begin() + channels);
    }
    png.hasTransparency = transparency;
    return png;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    struct Kind {
        int type;
        const char* name;
        std::vector<int> depths;
    };
    // Each colour type lists only the bit depths PNG allows for it.
    const std::vector<Kind> kinds = {{PNG_COLOR_TYPE_GRAY, "grey", {1, 2, 4, 8, 16}},
                                     {PNG_COLOR_TYPE_GRAY_ALPHA, "grey-alpha", {8, 16}},
                                     {PNG_COLOR_TYPE_RGB, "rgb", {8, 16}},
                                     {PNG_COLOR_TYPE_RGB_ALPHA, "rgba", {8, 16}},
                                     {PNG_COLOR_TYPE_PALETTE, "palette", {1, 2, 4, 8}}};
    // Every write's result is folded in, so one failure does not stop the rest but still makes the
    // exit status 1.
    bool ok = true;
    for (const Kind& kind : kinds)
        for (int depth : kind.depths) {
            // Stems such as "grey-4" give "grey-4.png" and "grey-4-interlaced.png".
            const std::string stem = folder + "/" + kind.name + "-" + std::to_string(depth);
            ok &= WritePngSamples(stem + ".png", Png(kind.type, depth, false, false, 0.0));
            ok &=
                WritePngSamples(stem + "-interlaced.png", Png(kind.type, depth, true, false, 0.0));
        }
    // A grey picture with transparency and no gamma, plus an interlaced 16-bit RGB one with both.
    ok &= WritePngSamples(folder + "/grey-4-trns.png", Png(PNG_COLOR_TYPE_GRAY, 4, false, true, 0));
    ok &= WritePngSamples(folder + "/rgb-16-trns-gamma.png",
                          Png(PNG_COLOR_TYPE_RGB, 16, true, true, 1.0));
    ok &= WritePngSamples(folder + "/palette-2-trns.png",
                          Png(PNG_COLOR_TYPE_PALETTE, 2, false, true, 0.0));

    // components is the channel count of the samples. given, stored, adobe and progressive are
    // passed to JpegBytes unchanged.
    struct Jpeg {
        const char* name;
        int components, given, stored;
        bool adobe, progressive;
    };
    const std::vector<Jpeg> jpegs = {{"grey.jpg", 1, JCS_GRAYSCALE, JCS_GRAYSCALE, false, false},
                                     {"ycbcr.jpg", 3, JCS_RGB, JCS_YCbCr, false, false},
                                     {"ycbcr-progressive.jpg", 3, JCS_RGB, JCS_YCbCr, false, true},
                                     {"rgb.jpg", 3, JCS_RGB, JCS_RGB, true, false},
                                     {"cmyk-adobe.jpg", 4, JCS_CMYK, JCS_CMYK, true, false},
                                     {"cmyk-plain.jpg", 4, JCS_CMYK, JCS_CMYK, false, false},
                                     {"ycck-adobe.jpg", 4, JCS_CMYK, JCS_YCCK, true, true}};
    for (const Jpeg& jpeg : jpegs) {
        // 16 by 16 pixels times the channels: 768 bytes for three. The byte cast wraps i times 37,
        // so the samples cycle through the whole byte range.
        std::vector<std::uint8_t> samples(16 * 16 * static_cast<unsigned>(jpeg.components));
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::uint8_t>(i * 37);
        ok &= WriteBytes(folder + "/" + jpeg.name,
                         JpegBytes(16, 16, jpeg.components, jpeg.given, samples, jpeg.adobe,
                                   jpeg.progressive, jpeg.stored));
    }
    // 0 when every file was written, 1 when any write failed; 2 is kept for wrong usage.
    return ok ? 0 : 1;
}
