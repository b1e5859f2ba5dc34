#include "PngImageData.h"

#include <png.h>
#include <zlib.h>

#include <cstring>

namespace {

std::uint64_t RowBytes(std::uint64_t width, int bitDepth, int channels) {
    return (width * static_cast<std::uint64_t>(channels * bitDepth) + 7) / 8;
}

std::uint32_t BigEndian32(const unsigned char* at) {
    return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 |
           at[3];
}

// Inflates into a scratch buffer, counting what comes out.
class InflateCounter {
public:
    InflateCounter() { m_ok = inflateInit(&m_stream) == Z_OK; }
    ~InflateCounter() {
        if (m_ok) inflateEnd(&m_stream);
    }
    InflateCounter(const InflateCounter&) = delete;
    InflateCounter& operator=(const InflateCounter&) = delete;

    // Feeds one chunk's data; false once the stream is damaged or has ended.
    bool Feed(const unsigned char* data, std::size_t size, std::uint64_t needed) {
        m_stream.next_in = const_cast<Bytef*>(data);
        m_stream.avail_in = static_cast<uInt>(size);
        while (m_ok && !m_ended && m_produced < needed) {
            m_stream.next_out = m_scratch;
            m_stream.avail_out = sizeof m_scratch;
            const int result = inflate(&m_stream, Z_NO_FLUSH);
            m_produced += sizeof m_scratch - m_stream.avail_out;
            if (result == Z_STREAM_END)
                m_ended = true;
            else if (result != Z_OK && result != Z_BUF_ERROR)
                m_damaged = true;
            if (m_damaged || (m_stream.avail_in == 0 && m_stream.avail_out != 0)) break;
        }
        return !m_damaged && !m_ended;
    }
    bool Damaged() const { return !m_ok || m_damaged; }
    std::uint64_t Produced() const { return m_produced; }

private:
    z_stream m_stream = {};
    bool m_ok = false;
    bool m_ended = false;
    bool m_damaged = false;
    std::uint64_t m_produced = 0;
    Bytef m_scratch[1 << 16];
};

}  // namespace

std::uint64_t PngImageDataSize(unsigned width, unsigned height, int bitDepth, int channels,
                               bool interlaced) {
    if (!interlaced) return std::uint64_t{height} * (1 + RowBytes(width, bitDepth, channels));
    std::uint64_t size = 0;
    for (int pass = 0; pass < 7; ++pass) {
        const std::uint64_t columns = PNG_PASS_COLS(width, pass);
        const std::uint64_t rows = PNG_PASS_ROWS(height, pass);
        if (columns != 0 && rows != 0) size += rows * (1 + RowBytes(columns, bitDepth, channels));
    }
    return size;
}

PngImageData CheckPngImageData(const std::vector<unsigned char>& file, std::uint64_t needed) {
    InflateCounter counter;
    std::size_t at = 8;  // past the signature
    while (file.size() - at >= 8 && counter.Produced() < needed) {
        const std::uint32_t length = BigEndian32(&file[at]);
        const unsigned char* type = &file[at + 4];
        const std::size_t available = file.size() - at - 8;
        if (std::memcmp(type, "IEND", 4) == 0) break;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            const std::size_t fed = length < available ? length : available;
            if (!counter.Feed(&file[at + 8], fed, needed)) break;
        }
        // A chunk that runs past the end of the file ends the data (and its check value).
        if (available < std::uint64_t{length} + 4) break;
        at += 8 + std::size_t{length} + 4;
    }
    if (counter.Damaged()) return PngImageData::Damaged;
    return counter.Produced() >= needed ? PngImageData::Holds : PngImageData::Short;
}
