// Walks the stored rows of an uncompressed or bit-field image: each row is padded to whole 4-byte
// words, and only the pixels whose stored bytes are all in the file are handed to the row decoder.
#pragma once

#include <algorithm>
#include <cstdint>

#include "BitmapDecode.h"

namespace bitmap_detail {

inline std::uint64_t storedRowBytes(std::uint32_t width, unsigned bitsPerPixel) {
    return (static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

// Calls decodeRow(in, out, count) for each row that starts inside the file, with count the
// number of the row's pixels that the file holds completely.
template <typename RowDecoder>
void forEachStoredRow(const ByteSpan& file, std::uint64_t offset, unsigned bitsPerPixel,
                      const PixelTarget& target, RowDecoder&& decodeRow) {
    const std::uint64_t stride = storedRowBytes(target.width, bitsPerPixel);
    for (std::uint32_t y = 0; y < target.height; ++y) {
        const std::uint64_t rowStart = offset + y * stride;
        if (rowStart >= file.size) return;
        const std::uint64_t available = std::min<std::uint64_t>(stride, file.size - rowStart);
        const auto count = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(target.width, available * 8 / bitsPerPixel));
        decodeRow(file.data + rowStart,
                  target.pixels + static_cast<std::uint64_t>(y) * target.width, count);
    }
}

}  // namespace bitmap_detail
