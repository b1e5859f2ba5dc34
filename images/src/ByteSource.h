// A picture file's bytes as the decoders read them: a block already in memory, or an open file
// read a window at a time. A file is streamed, never held whole beside the pixels decoded from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "BitmapHeaders.h"

class ByteSource {
public:
    // The bytes of a block in memory, which must outlive the source.
    ByteSource(const std::uint8_t* data, std::size_t size);
    ~ByteSource();
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;

    // Opens the file at `path` for reading. It is opened without blocking, so a FIFO or a device
    // is refused rather than waited on. Null, with the reason, when it cannot be opened or is not
    // a regular file.
    static std::unique_ptr<ByteSource> OpenFile(const char* path, std::string* reason);

    // The file's length; it shrinks to what could be read when a read ends early (the file was
    // cut while it was read) or fails.
    std::uint64_t size() const { return m_size; }
    // True once a read of the file failed.
    bool failed() const { return m_failed; }

    // The bytes from `offset` on: at least `want` of them, or all that are left when the source
    // ends first (none at or past its end). Valid until the next call of view.
    bitmap_detail::ByteSpan view(std::uint64_t offset, std::size_t want) {
        if (offset >= m_size) return {};
        if (offset >= m_windowStart && offset - m_windowStart < m_windowSize) {
            const std::size_t at = static_cast<std::size_t>(offset - m_windowStart);
            const std::size_t held = m_windowSize - at;
            if (held >= want || m_windowStart + m_windowSize >= m_size)
                return {m_window + at, held};
        }
        return refill(offset, want);
    }

    // Copies up to `count` bytes from `offset` into `out`, leaving the window where it is: for a
    // few bytes here and there. The number copied (fewer at the end of the source).
    std::size_t peek(std::uint64_t offset, std::uint8_t* out, std::size_t count);

private:
    ByteSource(int fd, std::uint64_t size);
    bitmap_detail::ByteSpan refill(std::uint64_t offset, std::size_t want);
    // Reads from the file; the bytes read before the end or a failure.
    std::size_t readFile(std::uint64_t offset, std::uint8_t* out, std::size_t count);

    const std::uint8_t* m_window = nullptr;  // bytes m_windowStart .. + m_windowSize
    std::uint64_t m_windowStart = 0;
    std::size_t m_windowSize = 0;
    std::uint64_t m_size = 0;
    int m_fd = -1;  // -1 for a block in memory
    std::unique_ptr<std::uint8_t[]> m_buffer;
    std::size_t m_capacity = 0;
    bool m_failed = false;
};
