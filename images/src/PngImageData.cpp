/*
 * Sizes a PNG's image data without inflating anything. PngImageDataSize computes the decompressed
 * bytes the declared rows need, pass by pass when interlaced. PngCompressedImageBytes adds up IDAT
 * lengths by hopping from chunk header to chunk header. A caller compares the two before
 * allocating pixels.
 */
#include "PngImageData.h"

#include <png.h>

#include <cstring>

namespace {

std::uint64_t RowBytes(std::uint64_t width, int bitDepth, int channels) {
    // Rounds up to whole bytes: a width of 3 at 2 bits with 1 channel gives (6 + 7) / 8 = 1 byte.
    return (width * static_cast<std::uint64_t>(channels * bitDepth) + 7) / 8;
}

std::uint32_t BigEndian32(const unsigned char* at) {
    return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 |
           at[3];
}

}  // namespace

std::uint64_t PngImageDataSize(unsigned width, unsigned height, int bitDepth, int channels,
                               bool interlaced) {
    // Each row carries one filter byte ahead of its samples.
    if (!interlaced) return std::uint64_t{height} * (1 + RowBytes(width, bitDepth, channels));
    std::uint64_t size = 0;
    for (int pass = 0; pass < 7; ++pass) {
        const std::uint64_t columns = PNG_PASS_COLS(width, pass);
        const std::uint64_t rows = PNG_PASS_ROWS(height, pass);
        // A pass with no columns or no rows stores nothing, not even filter bytes.
        if (columns != 0 && rows != 0) size += rows * (1 + RowBytes(columns, bitDepth, channels));
    }
    return size;
}

std::uint64_t PngCompressedImageBytes(ByteSource& file) {
    std::uint64_t compressed = 0;
    std::uint64_t at = 8;  // past the signature
    std::uint8_t header[8];
    while (file.peek(at, header, sizeof header) == sizeof header) {
        const std::uint32_t length = BigEndian32(header);
        if (std::memcmp(header + 4, "IEND", 4) == 0) break;
        // The peek returned all eight header bytes, so this cannot wrap below zero. An IDAT is
        // counted only as far as the file actually holds it.
        const std::uint64_t available = file.size() - at - 8;
        if (std::memcmp(header + 4, "IDAT", 4) == 0)
            compressed += length < available ? length : available;
        // A chunk that runs past the end of the file ends the data (and its check value).
        if (available < std::uint64_t{length} + 4) break;
        at += 8 + std::uint64_t{length} + 4;
    }
    return compressed;
}
