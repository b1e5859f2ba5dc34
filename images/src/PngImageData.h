// Whether a PNG file holds the image data its header declares, found before any pixel is
// allocated: a 53-byte file may declare 16384 x 16384 pixels, a gigabyte once decoded.
#pragma once

#include <cstdint>
#include <vector>

// The bytes the decompressed image data must hold: a filter byte and the packed samples of every
// row, of every pass that has pixels when the file is interlaced.
std::uint64_t PngImageDataSize(unsigned width, unsigned height, int bitDepth, int channels,
                               bool interlaced);

enum class PngImageData { Holds, Short, Damaged };

// Inflates the file's IDAT chunks into a small scratch buffer, keeping nothing, until `needed`
// bytes have come out: Holds when they do, Short when the data (or the file) ends first, Damaged
// when the compressed stream is not valid.
PngImageData CheckPngImageData(const std::vector<unsigned char>& file, std::uint64_t needed);
