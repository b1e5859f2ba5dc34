// Uncompressed rows: palette indices of 1, 4 or 8 bits, 16-bit 5-5-5, 24-bit and 32-bit BGR(A).
#include <cstring>

#include "BitmapDecode.h"
#include "BitmapRows.h"

namespace bitmap_detail {
namespace {

std::uint32_t load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);  // the loader is built for little-endian hosts only
    return v;
}

void decodeIndexRow1(const std::uint8_t* in, std::uint32_t* out, std::uint32_t count,
                     const Palette& palette) {
    for (std::uint32_t x = 0; x < count; ++x) {
        // Pixel 0 is the top bit of the first byte: pixel 10 is in byte 1 (10 >> 3) at shift 7 − 2
        // = 5.
        out[x] = palette.entries[(in[x >> 3] >> (7 - (x & 7))) & 1];
    }
}

void decodeIndexRow4(const std::uint8_t* in, std::uint32_t* out, std::uint32_t count,
                     const Palette& palette) {
    for (std::uint32_t x = 0; x < count; ++x) {
        const unsigned shift = (x & 1) ? 0 : 4;  // high half of the byte first
        out[x] = palette.entries[(in[x >> 1] >> shift) & 15];
    }
}

void decodeIndexRow8(const std::uint8_t* in, std::uint32_t* out, std::uint32_t count,
                     const Palette& palette) {
    for (std::uint32_t x = 0; x < count; ++x) out[x] = palette.entries[in[x]];
}

// 5-5-5 with the top bit ignored; each channel keeps its low three bits zero (31 → 248).
void decodeRow16(const std::uint8_t* in, std::uint32_t* out, std::uint32_t count) {
    for (std::uint32_t x = 0; x < count; ++x) {
        // The two bytes form a little-endian word with red in bits 10 to 14, green in bits 5 to 9
        // and blue in bits 0 to 4, so 0x7C00 gives pure red of 248.
        const std::uint32_t w = in[2 * x] | (in[2 * x + 1] << 8);
        out[x] = packRgba(((w >> 10) & 31) << 3, ((w >> 5) & 31) << 3, (w & 31) << 3, 255);
    }
}

void decodeRow24(const std::uint8_t* in, std::uint32_t* out, std::uint32_t count) {
    for (std::uint32_t x = 0; x < count; ++x) {
        // Three bytes per pixel, stored blue first, with no padding between pixels: pixel 2 starts
        // at byte 6.
        const std::uint8_t* p = in + 3 * x;
        out[x] = packRgba(p[2], p[1], p[0], 255);
    }
}

// Stored blue, green, red, alpha: swap red and blue. Returns the OR of the alpha bytes.
std::uint32_t decodeRow32(const std::uint8_t* in, std::uint32_t* out, std::uint32_t count) {
    std::uint32_t alphas = 0;
    for (std::uint32_t x = 0; x < count; ++x) {
        // The host byte order puts the stored blue in the low byte and red in bits 16 to 23.
        const std::uint32_t v = load32(in + 4 * x);
        alphas |= v;
        // Green and alpha keep their places while red and blue trade bytes.
        out[x] = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
    }
    // Only the top byte of the OR is alpha, so zero means every pixel handed over had alpha 0.
    return alphas >> 24;
}

}  // namespace

std::uint32_t decodeUncompressedRows(ByteSource& file, std::uint64_t offset, unsigned bitsPerPixel,
                                     const Palette& palette, const PixelTarget& target) {
    // Only 32-bit rows add to this, so every other depth returns zero.
    std::uint32_t alphas = 0;
    // Each decoder gets a row's bytes, its output row, and how many of the row's pixels the file
    // holds completely.
    auto rows = [&](auto decodeRow) {
        forEachStoredRow(file, offset, bitsPerPixel, target, decodeRow);
    };
    switch (bitsPerPixel) {
        case 1:
            rows([&](auto in, auto out, auto n) { decodeIndexRow1(in, out, n, palette); });
            break;
        case 4:
            rows([&](auto in, auto out, auto n) { decodeIndexRow4(in, out, n, palette); });
            break;
        case 8:
            rows([&](auto in, auto out, auto n) { decodeIndexRow8(in, out, n, palette); });
            break;
        case 16:
            rows(decodeRow16);
            break;
        case 24:
            rows(decodeRow24);
            break;
        case 32:
            rows([&](auto in, auto out, auto n) { alphas |= decodeRow32(in, out, n); });
            break;
        default:
            clearPixels(target);  // other depths are not decoded
            break;
    }
    return alphas;
}

void makeOpaque(const PixelTarget& target) {
    // Computed in 64 bits so width × height cannot wrap; ORing in kAlphaBits leaves each pixel's
    // colour as it is.
    const std::uint64_t count = static_cast<std::uint64_t>(target.width) * target.height;
    for (std::uint64_t i = 0; i < count; ++i) target.pixels[i] |= kAlphaBits;
}

}  // namespace bitmap_detail
