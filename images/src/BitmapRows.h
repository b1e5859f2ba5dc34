// Walks the stored rows of an uncompressed or bit-field image: each row is padded to whole 4-byte
// words, and only the pixels whose stored bytes are all in the file are handed to the row decoder;
// the rest of the row, and every row past the end of the file, is cleared.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "BitmapDecode.h"

namespace bitmap_detail {

inline std::uint64_t storedRowBytes(std::uint32_t width, unsigned bitsPerPixel) {
    return (static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

// Calls decodeRow(in, out, count) for each row that starts inside the file, with count the
// number of the row's pixels that the file holds completely, and clears the pixels it does not
// hand over.
template <typename RowDecoder>
void forEachStoredRow(ByteSource& file, std::uint64_t offset, unsigned bitsPerPixel,
                      const PixelTarget& target, RowDecoder&& decodeRow) {
    // A row of the widest picture is at most 64 KiB: it always fits the source's window.
    const std::uint64_t stride = storedRowBytes(target.width, bitsPerPixel);
    for (std::uint32_t y = 0; y < target.height; ++y) {
        std::uint32_t* out = target.pixels + static_cast<std::uint64_t>(y) * target.width;
        const ByteSpan row = file.view(offset + y * stride, static_cast<std::size_t>(stride));
        const std::uint64_t available = std::min<std::uint64_t>(stride, row.size);
        const auto count = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(target.width, available * 8 / bitsPerPixel));
        if (count > 0) decodeRow(row.data, out, count);
        if (count < target.width)
            std::memset(out + count, 0, std::size_t{target.width - count} * sizeof *out);
    }
}

}  // namespace bitmap_detail
