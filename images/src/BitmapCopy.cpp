// Channel conversion and copying the pixels out in a packing that four masks describe.
#include <cstring>

#include "Bitmap.h"

// Rescales a value of fromBits bits to toBits bits. Narrowing drops low bits (8 to 5 bits: 255
// becomes 31). Widening shifts left and fills the new low bits with ones when the value is nonzero
// (5 to 8 bits: 31 becomes 255, 1 becomes 15, 0 stays 0).
unsigned CBitmap::CColor::Convert(unsigned value, unsigned fromBits, unsigned toBits) {
    if (toBits < fromBits) {
        const unsigned drop = fromBits - toBits;
        return drop >= 32 ? 0 : value >> drop;
    }
    const unsigned grow = toBits - fromBits;
    // Shifts of 32 or more are undefined for unsigned values, so these cases are answered
    // directly.
    if (grow >= 32) return value != 0 ? 0xFFFFFFFFu : 0;
    const unsigned shifted = value << grow;
    return shifted != 0 ? shifted | ((1u << grow) - 1) : 0;
}

namespace {

// One mask's contribution to a packed pixel, for every 8-bit channel value.
struct ChannelTable {
    std::uint32_t values[256];
    unsigned width;

    explicit ChannelTable(std::uint32_t mask)
        : width(static_cast<unsigned>(__builtin_popcount(mask))) {
        const unsigned shift = mask ? static_cast<unsigned>(__builtin_ctz(mask)) : 0;
        for (unsigned v = 0; v < 256; ++v) {
            // Each 8-bit value is rescaled to the mask's width and shifted into the mask's place;
            // a zero mask contributes nothing.
            values[v] = mask ? CBitmap::CColor::Convert(v, 8, width) << shift : 0;
        }
    }
};

}  // namespace

void CBitmap::CopyPixels(void* destination, std::uint32_t redMask, std::uint32_t greenMask,
                         std::uint32_t blueMask, std::uint32_t alphaMask) const {
    if (pixelCount == 0 || destination == nullptr) return;
    auto* out = static_cast<std::uint8_t*>(destination);

    // The buffer's own layout: one straight copy.
    if (redMask == 0x000000FFu && greenMask == 0x0000FF00u && blueMask == 0x00FF0000u &&
        alphaMask == 0xFF000000u) {
        std::memcpy(out, pixels.data(), std::size_t{pixelCount} * 4);
        return;
    }

    const ChannelTable r(redMask), g(greenMask), b(blueMask), a(alphaMask);
    // Bytes per pixel come from the masks' total set bits rounded up to whole bytes: masks of 5,
    // 6, 5 and 0 bits give 16 bits, so two bytes.
    const unsigned bits = (r.width + g.width + b.width + a.width + 7) / 8 * 8;
    if (bits > 32) return;
    const unsigned bytesPerPixel = bits / 8;
    // When all four masks are zero, nothing is written.
    if (bytesPerPixel == 0) return;

    const std::uint32_t* in = pixelWords();
    for (std::uint32_t i = 0; i < pixelCount; ++i, out += bytesPerPixel) {
        const std::uint32_t p = in[i];
        const std::uint32_t value = r.values[p & 0xFF] | g.values[(p >> 8) & 0xFF] |
                                    b.values[(p >> 16) & 0xFF] | a.values[p >> 24];
        // The packed value goes out low byte first.
        for (unsigned k = 0; k < bytesPerPixel; ++k)
            out[k] = static_cast<std::uint8_t>(value >> (8 * k));
    }
}
