#include "BitmapInputCheck.h"

#include <memory>

#include "Bitmap.h"

namespace {

// Large images decode exactly like small ones but make each run slow; the fuzzer skips them
// (images over the size limit are still loaded, since refusing them is a path of its own).
constexpr std::uint64_t kMaxFuzzPixels = std::uint64_t{1} << 16;

// The width or height as the loader reads it: bytes past the end of the input count as zero.
std::uint64_t storedDimension(const std::uint8_t* data, std::size_t size, std::size_t at) {
    std::uint32_t raw = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        if (at + i < size) raw |= std::uint32_t{data[at + i]} << (8 * i);
    }
    const auto v = static_cast<std::int32_t>(raw);
    return v < 0 ? 0 - static_cast<std::int64_t>(v) : v;
}

struct MaskSet {
    std::uint32_t r, g, b, a;
    unsigned bytesPerPixel;
};

// Packings a caller might ask for, plus odd ones: empty masks, masks wider than a byte,
// scattered bits, and a set needing more than 32 bits (which writes nothing).
constexpr MaskSet kMaskSets[] = {
    {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, 4},  // the buffer's own layout
    {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, 4},  // BGRA
    {0xF800, 0x07E0, 0x001F, 0, 2},                       // 5-6-5
    {0x7C00, 0x03E0, 0x001F, 0x8000, 2},                  // 1-5-5-5
    {0, 0, 0, 0xFF, 1},                                   // alpha only
    {0xFFF00000, 0x000FFF00, 0x000000FF, 0, 4},           // 12-12-8
    {0x0F0F, 0x30, 0xC0, 0, 2},                           // scattered bits
    {0xFFFF, 0xFFFF0000, 0xFF, 0, 0},                     // 40 bits: nothing written
};

}  // namespace

bool checkBitmapInput(const std::uint8_t* data, std::size_t size) {
    const std::uint64_t w = storedDimension(data, size, 18);
    const std::uint64_t h = storedDimension(data, size, 22);
    if (w <= CBitmap::kMaxDimension && h <= CBitmap::kMaxDimension && w * h > kMaxFuzzPixels) {
        return true;
    }

    CBitmap bitmap;
    if (!bitmap.LoadFromMemory(data, size)) return bitmap.Width() == 0 && bitmap.Height() == 0;
    if (bitmap.Width() > CBitmap::kMaxDimension || bitmap.Height() > CBitmap::kMaxDimension) {
        return false;
    }
    const std::size_t pixels = std::size_t{bitmap.Width()} * bitmap.Height();

    std::unique_ptr<std::uint8_t[]> rgba(new std::uint8_t[pixels * 4]);
    bitmap.CopyPixels(rgba.get(), 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
    for (const MaskSet& set : kMaskSets) {
        // One guard byte after the expected size catches a copy that writes too much.
        const std::size_t bytes = pixels * set.bytesPerPixel;
        std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[bytes + 1]);
        out[bytes] = 0xA5;
        bitmap.CopyPixels(out.get(), set.r, set.g, set.b, set.a);
        if (out[bytes] != 0xA5) return false;
        // The BGRA copy is the generic path; it must agree with the straight copy.
        if (set.r == 0x00FF0000 && set.a == 0xFF000000) {
            for (std::size_t i = 0; i < pixels; ++i) {
                const std::uint8_t* p = rgba.get() + 4 * i;
                const std::uint8_t* q = out.get() + 4 * i;
                if (q[0] != p[2] || q[1] != p[1] || q[2] != p[0] || q[3] != p[3]) return false;
            }
        }
    }
    return true;
}
