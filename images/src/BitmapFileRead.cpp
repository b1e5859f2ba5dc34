/*
 * Reads a whole regular file, up to limit bytes, into a BitmapBuffer that grows by doubling. The
 * buffer and its length are handed to the caller only when reading finished without error.
 */
#include "BitmapFileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace bitmap_detail {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool readWholeFile(const char* path, FileBytes& out, std::size_t limit) {
    // O_NONBLOCK keeps the open from waiting on a FIFO, which the regular-file check below then
    // refuses.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    // On success the FILE owns the descriptor and closes it; on failure the descriptor is closed
    // by hand.
    std::unique_ptr<std::FILE, FileCloser> file(fdopen(fd, "rb"));
    if (!file) {
        ::close(fd);
        return false;
    }

    // The size is known up front; + 1 sees a file that grew, which then grows the buffer.
    std::size_t capacity = static_cast<std::size_t>(info.st_size) + 1;
    // The capacity is at least 1 even when limit is 0, because allocate gives an empty buffer for
    // 0 bytes and that would fail below.
    capacity = std::max<std::size_t>(1, std::min(capacity, limit));

    BitmapBuffer buffer = BitmapBuffer::allocate(capacity);
    if (!buffer) return false;
    std::size_t size = 0;
    while (size < limit) {
        if (size == capacity) {
            const std::size_t grown = std::min(limit, capacity * 2);
            BitmapBuffer bigger = BitmapBuffer::allocate(grown);
            if (!bigger) return false;
            std::memcpy(bigger.data(), buffer.data(), size);
            buffer = std::move(bigger);
            capacity = grown;
        }
        const std::size_t got = std::fread(buffer.data() + size, 1, capacity - size, file.get());
        size += got;
        if (got == 0) break;
    }
    // A read error fails the whole call even after some bytes were read, and out is left
    // untouched.
    if (std::ferror(file.get())) return false;
    out.buffer = std::move(buffer);
    out.size = size;
    return true;
}

}  // namespace bitmap_detail
