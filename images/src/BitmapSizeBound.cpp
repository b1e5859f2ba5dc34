/*
 * Bounds declared pixels by the pixel data length, which is the file size minus PixelDataOffset,
 * or zero when the offset is at or past the end.
 */
#include "BitmapSizeBound.h"

#include <algorithm>

namespace bitmap_detail {

std::uint64_t pixelsTheFileCanSet(const BitmapFileHeader& fileHeader,
                                  const BitmapInfoHeader& infoHeader, std::uint64_t fileSize) {
    const std::uint64_t offset = fileHeader.PixelDataOffset;
    const std::uint64_t bytes = fileSize > offset ? fileSize - offset : 0;
    const unsigned bpp = infoHeader.BitsPerPixel;
    switch (infoHeader.Compression) {
        case kBitmapUncompressed:
        case kBitmapBitFields:
            if (bpp == 0 || bpp > 32) return 0;
            // For example, 1000 bytes at 8 bits per pixel allow 2 × 1000 = 2000 pixels.
            return 2 * (bytes * 8 / bpp);
        case kBitmapRunLength8:
            // For example, 1000 bytes form 500 codes, which allow 2 × 500 × 255 = 255000 pixels.
            return 2 * (bytes / 2 * 255);
        default:
            return 0;
    }
}

bool declaredSizeFitsFile(const BitmapFileHeader& fileHeader, const BitmapInfoHeader& infoHeader,
                          std::uint64_t fileSize, std::uint64_t pixelCount) {
    return pixelCount <=
           std::max(kPixelsAlwaysAllowed, pixelsTheFileCanSet(fileHeader, infoHeader, fileSize));
}

}  // namespace bitmap_detail
