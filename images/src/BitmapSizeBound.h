// How many pixels a bitmap file may declare for the bytes it holds. A 26-byte file can declare
// 16384 x 16384 pixels, a gigabyte once decoded; the loader refuses a file whose pixel data is
// far shorter than what its header declares, so the memory a picture costs follows its file.
#pragma once

#include <cstdint>

#include "BitmapHeaders.h"

namespace bitmap_detail {

// Pixels any picture may declare whatever its file holds (a 1024 x 1024 picture, 4 MiB decoded):
// small truncated files still decode as far as they reach.
constexpr std::uint64_t kPixelsAlwaysAllowed = std::uint64_t{1} << 20;

// The most pixels the file's bytes from the pixel data offset on can set, times two (a file that
// lost up to half its pixel data still shows): 8 / bits-per-pixel pixels a byte uncompressed or
// with bit fields, 255 pixels for two bytes of run-length data (its longest run). Compressions and
// depths the loader does not decode set no pixels.
std::uint64_t pixelsTheFileCanSet(const BitmapFileHeader& fileHeader,
                                  const BitmapInfoHeader& infoHeader, std::uint64_t fileSize);

// True when width x height pixels may be decoded from a file of fileSize bytes.
bool declaredSizeFitsFile(const BitmapFileHeader& fileHeader, const BitmapInfoHeader& infoHeader,
                          std::uint64_t fileSize, std::uint64_t pixelCount);

}  // namespace bitmap_detail
