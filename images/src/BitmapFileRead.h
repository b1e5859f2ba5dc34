// Reads a whole file into memory in one go, so the bitmap decoder works on a byte buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "BitmapBuffer.h"

namespace bitmap_detail {

struct FileBytes {
    BitmapBuffer buffer;  // may be larger than the file
    std::size_t size = 0;
    const std::uint8_t* data() const { return buffer.data(); }
};

// No bitmap the loader accepts needs more bytes than this (the largest uncompressed image is
// 1 GiB of pixels); reading stops there, so a device or a runaway file cannot exhaust memory.
constexpr std::size_t kMaxBitmapFileBytes = (std::size_t{1} << 30) + (std::size_t{1} << 20);

// False when the file cannot be opened, is not a regular file (it is opened without blocking, so a
// FIFO without a writer cannot hold the caller), a read fails or memory runs out.
bool readWholeFile(const char* path, FileBytes& out, std::size_t limit = kMaxBitmapFileBytes);

}  // namespace bitmap_detail
