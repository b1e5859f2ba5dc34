// Picture files made with the libraries' own writers from known samples, for the decoder tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A PNG as stored: the colour type, bit depth and interlacing of the file, and its rows of
// samples (one value per sample, top row first, not yet packed).
struct PngSamples {
    int colourType = 0;  // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    unsigned width = 0, height = 0;
    std::vector<std::uint16_t> samples;  // width × height × channels
    // PLTE entries (red, green, blue) for a palette picture.
    std::vector<std::uint8_t> palette;
    // tRNS: alpha per palette entry, or the one transparent grey / red, green, blue value.
    std::vector<std::uint16_t> transparency;
    bool hasTransparency = false;
    // A gAMA chunk with this file gamma (0: none).
    double gamma = 0.0;
};

// Channels of a PNG colour type (1 for a palette).
int ChannelsOf(int colourType);

// Writes the picture through libpng's writing interface; false when it fails.
bool WritePngSamples(const std::string& path, const PngSamples& png);

// A JPEG of `components` samples a pixel (top row first) in `colourSpace` (a J_COLOR_SPACE),
// stored in `storedSpace` (-1: the same) at quality 100 without subsampling, with Adobe's marker
// or without; `progressive` makes a progressive file. The bytes of the file.
std::string JpegBytes(unsigned width, unsigned height, int components, int colourSpace,
                      const std::vector<std::uint8_t>& samples, bool adobeMarker = false,
                      bool progressive = false, int storedSpace = -1);

bool WriteBytes(const std::string& path, const std::string& bytes);
