// Pixel decoders of the bitmap loader. Each writes every pixel of a buffer of width × height packed
// RGBA pixels (red in the lowest byte), in the order the rows are stored in the file; the buffer
// need not be cleared first. They read the file through a ByteSource, in order, and never read or
// write outside the file or the buffer: pixels whose stored bytes are not all in the file become
// (0, 0, 0, 0).
#pragma once

#include <cstdint>

#include "BitmapHeaders.h"
#include "ByteSource.h"

namespace bitmap_detail {

// Packs one pixel: red in the lowest byte, so the buffer's bytes run red, green, blue, alpha.
constexpr std::uint32_t packRgba(std::uint32_t r, std::uint32_t g, std::uint32_t b,
                                 std::uint32_t a) {
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16) | ((a & 0xFF) << 24);
}
constexpr std::uint32_t kAlphaBits = 0xFF000000u;

// The palette as packed pixels. Palette pixels are opaque: the entry's fourth byte is reserved.
// All 256 slots exist; slots beyond the entries the bit depth provides are opaque black, so any
// index is safe to look up.
struct Palette {
    std::uint32_t entries[256];

    static unsigned entryCountFor(unsigned bitsPerPixel);
    static Palette read(const ByteSpan& file, std::uint64_t offset, unsigned bitsPerPixel);
};

struct PixelTarget {
    std::uint32_t* pixels;
    std::uint32_t width;
    std::uint32_t height;
};

// Uncompressed rows of 1, 4, 8, 16, 24 or 32 bits per pixel from offset on; other depths decode
// nothing (every pixel becomes (0, 0, 0, 0)). Returns the OR of the alpha bytes of the decoded
// 32-bit pixels (0 for other depths).
std::uint32_t decodeUncompressedRows(ByteSource& file, std::uint64_t offset, unsigned bitsPerPixel,
                                     const Palette& palette, const PixelTarget& target);

struct ChannelMasks {
    std::uint32_t red, green, blue, alpha;
};

// Bit-field rows of 16 or 32 bits per pixel; other depths decode nothing (every pixel becomes
// (0, 0, 0, 0)) and read no bytes.
// Returns the OR of the decoded alpha values.
std::uint32_t decodeBitFieldRows(ByteSource& file, std::uint64_t offset, unsigned bitsPerPixel,
                                 const ChannelMasks& masks, const PixelTarget& target);

// The run-length stream with 8-bit palette indices, from offset until its end code or the end of
// the file. Pixels that would land outside the buffer are dropped.
void decodeRunLength8(ByteSource& file, std::uint64_t offset, const Palette& palette,
                      const PixelTarget& target);

// Sets every pixel to (0, 0, 0, 0): for images the loader does not decode.
void clearPixels(const PixelTarget& target);

// Sets every pixel's alpha to 255: for images whose writer left the alpha byte unused.
void makeOpaque(const PixelTarget& target);

}  // namespace bitmap_detail
