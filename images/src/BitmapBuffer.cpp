#include "BitmapBuffer.h"

#include <sys/mman.h>

#include <cstdlib>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Below this, the ordinary heap is as good and keeps the sanitizers' view of the memory.
constexpr std::size_t kMappedFrom = 4 * kHugePage;

std::size_t roundUp(std::size_t n, std::size_t to) {
    return (n + to - 1) / to * to;
}

}  // namespace

BitmapBuffer& BitmapBuffer::operator=(BitmapBuffer&& other) noexcept {
    if (this != &other) {
        release();
        data_ = other.data_;
        size_ = other.size_;
        mappedBytes_ = other.mappedBytes_;
        other.data_ = nullptr;
        other.size_ = 0;
        other.mappedBytes_ = 0;
    }
    return *this;
}

BitmapBuffer BitmapBuffer::allocate(std::size_t bytes) {
    BitmapBuffer buffer;
    if (bytes == 0) return buffer;
    if (bytes < kMappedFrom) {
        buffer.data_ = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
    } else if (bytes < SIZE_MAX - 2 * kHugePage) {
        // Map one huge page more than needed and trim it so the block starts on a huge page.
        const std::size_t length = roundUp(bytes, kHugePage);
        void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped != MAP_FAILED) {
            auto* start = static_cast<std::uint8_t*>(mapped);
            auto* aligned = reinterpret_cast<std::uint8_t*>(
                roundUp(reinterpret_cast<std::uintptr_t>(start), kHugePage));
            const std::size_t head = static_cast<std::size_t>(aligned - start);
            if (head > 0) munmap(start, head);
            if (kHugePage - head > 0) munmap(aligned + length, kHugePage - head);
            madvise(aligned, length, MADV_HUGEPAGE);  // a hint; ordinary pages work too
            buffer.data_ = aligned;
            buffer.mappedBytes_ = length;
        }
    }
    if (buffer.data_) buffer.size_ = bytes;
    return buffer;
}

void BitmapBuffer::release() {
    if (mappedBytes_ > 0) {
        munmap(data_, mappedBytes_);
    } else {
        std::free(data_);
    }
    data_ = nullptr;
    size_ = 0;
    mappedBytes_ = 0;
}
