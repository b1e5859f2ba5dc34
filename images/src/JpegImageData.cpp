#include "JpegImageData.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr unsigned char kStartOfScan = 0xDA, kEndOfImage = 0xD9;

// Markers that stand alone, without a length: restarts and the temporary marker.
bool StandsAlone(unsigned char marker) {
    return (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01;
}

// The file's bytes by position, through the source's window.
class Bytes {
public:
    explicit Bytes(ByteSource& file) : m_file(file) {}

    bool has(std::uint64_t at) { return at < m_file.size(); }

    // The byte at `pos`, which must be in the file.
    unsigned char byteAt(std::uint64_t pos) {
        if (!held(pos)) hold(pos);
        return m_span.data[pos - m_start];
    }

    // How many bytes from `from` on, up to the next 0xFF or the end of the file, are not 0xFF.
    std::uint64_t untilFF(std::uint64_t from) {
        std::uint64_t count = 0;
        for (std::uint64_t at = from; has(at);) {
            if (!held(at)) hold(at);
            const unsigned char* first = m_span.data + (at - m_start);
            const std::size_t left = m_span.size - static_cast<std::size_t>(at - m_start);
            const void* found = std::memchr(first, 0xFF, left);
            const std::size_t run =
                found ? static_cast<std::size_t>(static_cast<const unsigned char*>(found) - first)
                      : left;
            count += run;
            at += run;
            if (found || left == 0) break;
        }
        return count;
    }

private:
    bool held(std::uint64_t at) const { return at >= m_start && at - m_start < m_span.size; }
    void hold(std::uint64_t at) {
        m_span = m_file.view(at, 1);
        m_start = at;
    }

    ByteSource& m_file;
    bitmap_detail::ByteSpan m_span;
    std::uint64_t m_start = 0;
};

}  // namespace

std::uint64_t JpegEntropyCodedBytes(ByteSource& file) {
    Bytes bytes(file);
    std::uint64_t entropy = 0;
    std::uint64_t at = 2;  // past the start-of-image marker
    bool inScan = false;
    while (bytes.has(at)) {
        if (bytes.byteAt(at) != 0xFF) {
            // Scan data; outside a scan, bytes between segments are skipped as the library does.
            const std::uint64_t run = bytes.untilFF(at);
            if (inScan) entropy += run;
            at += run;
            continue;
        }
        // 0xFF: fill bytes, a stuffed data byte (0xFF 0x00), or a marker.
        std::uint64_t next = at + 1;
        while (bytes.has(next) && bytes.byteAt(next) == 0xFF) ++next;
        if (!bytes.has(next)) break;
        const unsigned char marker = bytes.byteAt(next);
        if (marker == 0x00) {
            if (inScan) ++entropy;
            at = next + 1;
            continue;
        }
        if (marker == kEndOfImage) break;
        if (StandsAlone(marker)) {
            at = next + 1;
            continue;
        }
        if (!bytes.has(next + 2)) break;
        const std::uint64_t length =
            std::uint64_t{bytes.byteAt(next + 1)} << 8 | bytes.byteAt(next + 2);
        at = next + 1 + length;
        inScan = marker == kStartOfScan;
    }
    return entropy;
}
