#include "ByteSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Large enough that a read costs little beside the decode, small beside any large picture's
// pixels; every row of the widest bitmap fits.
constexpr std::size_t kWindowBytes = std::size_t{1} << 20;

}  // namespace

ByteSource::ByteSource(const std::uint8_t* data, std::size_t size)
    : m_window(data), m_windowSize(data ? size : 0), m_size(data ? size : 0) {}

ByteSource::ByteSource(int fd, std::uint64_t size) : m_size(size), m_fd(fd) {}

ByteSource::~ByteSource() {
    if (m_fd >= 0) close(m_fd);
}

std::unique_ptr<ByteSource> ByteSource::OpenFile(const char* path, std::string* reason) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *reason = std::strerror(errno);
        return nullptr;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        *reason = "it is not a regular file";
        return nullptr;
    }
    // The decoders read a file from its start to its end: the kernel may read further ahead.
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return std::unique_ptr<ByteSource>(
        new ByteSource(fd, static_cast<std::uint64_t>(info.st_size)));
}

std::size_t ByteSource::readFile(std::uint64_t offset, std::uint8_t* out, std::size_t count) {
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = pread(m_fd, out + got, count - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) m_failed = true;
        if (n <= 0) {
            m_size = offset + got;  // the file ends here, as far as this source goes
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return got;
}

bitmap_detail::ByteSpan ByteSource::refill(std::uint64_t offset, std::size_t want) {
    if (m_fd < 0) return {};  // a block in memory has no more than it holds
    const std::size_t capacity = std::max(kWindowBytes, want);
    if (capacity > m_capacity) {
        m_window = nullptr;
        m_windowSize = 0;
        m_buffer.reset(new std::uint8_t[capacity]);  // filled by the read, never cleared
        m_capacity = capacity;
    }
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::uint64_t>(m_capacity, m_size - offset));
    m_window = m_buffer.get();
    m_windowStart = offset;
    m_windowSize = readFile(offset, m_buffer.get(), count);
    return {m_window, m_windowSize};
}

std::size_t ByteSource::peek(std::uint64_t offset, std::uint8_t* out, std::size_t count) {
    if (offset >= m_size) return 0;
    count = static_cast<std::size_t>(std::min<std::uint64_t>(count, m_size - offset));
    if (offset >= m_windowStart && offset - m_windowStart + count <= m_windowSize) {
        std::memcpy(out, m_window + (offset - m_windowStart), count);
        return count;
    }
    if (m_fd < 0) return 0;
    return readFile(offset, out, count);
}
