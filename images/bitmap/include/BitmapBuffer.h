// Zeroed, owned memory for the pixels a CBitmap holds. Blocks of a few megabytes and more come
// straight from the kernel with transparent huge pages requested: first touches of fresh memory,
// not decoding, dominate the time to load a large picture, and huge pages cut their number
// 512-fold.
#pragma once

#include <cstddef>
#include <cstdint>

class BitmapBuffer {
public:
    BitmapBuffer() = default;
    ~BitmapBuffer() { release(); }
    BitmapBuffer(BitmapBuffer&& other) noexcept { *this = static_cast<BitmapBuffer&&>(other); }
    BitmapBuffer& operator=(BitmapBuffer&& other) noexcept;
    BitmapBuffer(const BitmapBuffer&) = delete;
    BitmapBuffer& operator=(const BitmapBuffer&) = delete;

    // A zeroed buffer of `bytes` bytes, or an empty one when the memory is not to be had.
    static BitmapBuffer allocate(std::size_t bytes);

    std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    explicit operator bool() const { return data_ != nullptr; }
    void release();

private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mappedBytes_ = 0;  // non-zero when the block is a kernel mapping
};
