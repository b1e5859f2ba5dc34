// Bit-field rows: each channel is cut out of a 16- or 32-bit pixel by its mask and stretched to
// eight bits.
#include "Bitmap.h"
#include "BitmapDecode.h"
#include "BitmapRows.h"

namespace bitmap_detail {
namespace {

// One mask's channel: the masked bits are shifted down to bit 0 and then widened or narrowed to
// eight bits by Convert.
struct Channel {
    std::uint32_t mask;
    unsigned shift;  // zero bits below the mask's lowest set bit
    unsigned width;  // set bits of the mask

    // A zero mask gets shift 0 and width 0, so extract returns Convert(0, 0, 8), which is 0: a
    // missing channel reads as zero.
    explicit Channel(std::uint32_t m)
        : mask(m),
          shift(m ? static_cast<unsigned>(__builtin_ctz(m)) : 0),
          width(static_cast<unsigned>(__builtin_popcount(m))) {}

    std::uint32_t extract(std::uint32_t pixel) const {
        return CBitmap::CColor::Convert((pixel & mask) >> shift, width, 8) & 0xFF;
    }
};

struct Channels {
    Channel r, g, b, a;
    std::uint32_t alphas = 0;

    std::uint32_t decode(std::uint32_t pixel) {
        const std::uint32_t alpha = a.extract(pixel);
        // alphas gathers the OR of every decoded alpha, so the caller can tell when alpha is zero
        // throughout, as it is with no alpha mask.
        alphas |= alpha;
        return packRgba(r.extract(pixel), g.extract(pixel), b.extract(pixel), alpha);
    }
};

}  // namespace

std::uint32_t decodeBitFieldRows(ByteSource& file, std::uint64_t offset, unsigned bitsPerPixel,
                                 const ChannelMasks& masks, const PixelTarget& target) {
    Channels channels{Channel(masks.red), Channel(masks.green), Channel(masks.blue),
                      Channel(masks.alpha)};
    if (bitsPerPixel == 16) {
        forEachStoredRow(file, offset, 16, target,
                         [&](const std::uint8_t* in, std::uint32_t* out, std::uint32_t count) {
                             for (std::uint32_t x = 0; x < count; ++x) {
                                 // Stored pixels are little-endian, low byte first.
                                 out[x] = channels.decode(in[2 * x] | (in[2 * x + 1] << 8));
                             }
                         });
    } else if (bitsPerPixel == 32) {
        forEachStoredRow(file, offset, 32, target,
                         [&](const std::uint8_t* in, std::uint32_t* out, std::uint32_t count) {
                             for (std::uint32_t x = 0; x < count; ++x) {
                                 const std::uint8_t* p = in + 4 * x;
                                 // The first and last bytes are widened to 32 bits before
                                 // shifting, so a top byte of 0x80 or more is not shifted into
                                 // int's sign bit.
                                 out[x] = channels.decode(static_cast<std::uint32_t>(p[0]) |
                                                          (p[1] << 8) | (p[2] << 16) |
                                                          (static_cast<std::uint32_t>(p[3]) << 24));
                             }
                         });
    } else {
        clearPixels(target);  // other depths are not decoded
    }
    // Stays 0 for other depths, as nothing was decoded.
    return channels.alphas;
}

}  // namespace bitmap_detail
