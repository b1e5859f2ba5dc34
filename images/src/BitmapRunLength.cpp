// The run-length stream of 8-bit palette indices. The pixel at column x of row y is buffer entry
// width × y + x, so a run past the end of a row goes on at the start of the next one.
#include <algorithm>
#include <cstring>

#include "BitmapDecode.h"

namespace bitmap_detail {
namespace {

enum : std::uint8_t { kEndOfLine = 0, kEndOfBitmap = 1, kDelta = 2 };

class RunWriter {
public:
    explicit RunWriter(const PixelTarget& target)
        : target_(target), count_(static_cast<std::uint64_t>(target.width) * target.height) {}

    std::uint64_t x = 0;
    std::uint64_t y = 0;

    // n copies of one pixel from (x, y) on; the part outside the buffer is dropped.
    void fill(std::uint64_t n, std::uint32_t pixel) {
        const std::uint64_t start = index();
        if (start < count_) std::fill_n(target_.pixels + start, std::min(n, count_ - start), pixel);
        x += n;
    }

    void put(std::uint32_t pixel) {
        const std::uint64_t at = index();
        if (at < count_) target_.pixels[at] = pixel;
        ++x;
    }

private:
    // Each two-byte code moves x or y by at most 255, so this cannot overflow 64 bits.
    std::uint64_t index() const { return target_.width * y + x; }

    PixelTarget target_;
    std::uint64_t count_;
};

}  // namespace

void decodeRunLength8(ByteSource& file, std::uint64_t offset, const Palette& palette,
                      const PixelTarget& target) {
    // Runs may skip pixels (end of line, delta, an early end): those stay (0, 0, 0, 0).
    clearPixels(target);
    RunWriter out(target);
    std::uint64_t pos = offset;
    for (;;) {
        // The longest code: two bytes and an absolute run of 255 indices, padded to even.
        const ByteSpan code = file.view(pos, 2 + 255 + 1);
        if (code.size < 2) return;
        const std::uint8_t count = code.data[0];
        const std::uint8_t value = code.data[1];
        pos += 2;
        if (count > 0) {
            out.fill(count, palette.entries[value]);
        } else if (value == kEndOfLine) {
            ++out.y;
            out.x = 0;
        } else if (value == kEndOfBitmap) {
            return;
        } else if (value == kDelta) {
            if (code.size < 4) return;
            out.x += code.data[2];
            out.y += code.data[3];
            pos += 2;
        } else {
            // Absolute run of `value` indices, padded so the stream goes on at an even file
            // position.
            const std::uint64_t inFile = std::min<std::uint64_t>(value, code.size - 2);
            for (std::uint64_t i = 0; i < inFile; ++i) out.put(palette.entries[code.data[2 + i]]);
            if (inFile < value) return;
            pos += value;
            if (pos & 1) ++pos;
        }
    }
}

void clearPixels(const PixelTarget& target) {
    std::memset(target.pixels, 0,
                static_cast<std::size_t>(target.width) * target.height * sizeof *target.pixels);
}

}  // namespace bitmap_detail
