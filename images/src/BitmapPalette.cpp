#include "BitmapDecode.h"

namespace bitmap_detail {

unsigned Palette::entryCountFor(unsigned bitsPerPixel) {
    switch (bitsPerPixel) {
        case 1:
            return 2;
        case 4:
            return 16;
        case 8:
            return 256;
        default:
            return 0;
    }
}

// Entries are stored blue, green, red, reserved. Bytes past the end of the file read as zero.
Palette Palette::read(const ByteSpan& file, std::uint64_t offset, unsigned bitsPerPixel) {
    Palette palette;
    const unsigned count = entryCountFor(bitsPerPixel);
    for (unsigned i = 0; i < 256; ++i) {
        if (i < count) {
            const std::uint64_t at = offset + 4ull * i;
            palette.entries[i] =
                packRgba(file.byteAt(at + 2), file.byteAt(at + 1), file.byteAt(at), 255);
        } else {
            palette.entries[i] = packRgba(0, 0, 0, 255);
        }
    }
    return palette;
}

}  // namespace bitmap_detail
