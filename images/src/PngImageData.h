// How much image data a PNG file may hold, found before any pixel is allocated: a 53-byte file
// may declare 16384 x 16384 pixels, a gigabyte once decoded.
#pragma once

#include <cstdint>

#include "ByteSource.h"

// The bytes the decompressed image data must hold: a filter byte and the packed samples of every
// row, of every pass that has pixels when the file is interlaced.
std::uint64_t PngImageDataSize(unsigned width, unsigned height, int bitDepth, int channels,
                               bool interlaced);

// The compressed bytes the file's IDAT chunks hold, as far as the file reaches, found by walking
// the chunk headers after the signature (nothing is inflated).
std::uint64_t PngCompressedImageBytes(ByteSource& file);

// The most bytes `compressed` bytes of a deflate stream can inflate to: at best every 258-byte
// match is coded in two bits, 1032 bytes a compressed byte.
constexpr std::uint64_t MostInflatedBytes(std::uint64_t compressed) {
    return (compressed + 1) * 1032;
}

// Pictures of up to a million pixels (4 MiB decoded) are decoded whatever their data, as bitmaps
// and JPEG pictures are; a file whose data ends early is then refused as it is decoded.
constexpr std::uint64_t kPixelsAnyPngMayDeclare = std::uint64_t{1} << 20;
