// The two headers at the start of a Windows bitmap file, as the loader reads them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bitmap_detail {

// A read-only view of a whole bitmap file held in memory.
struct ByteSpan {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;

    // Byte at offset, or 0 past the end: a short file reads as if padded with zeros.
    std::uint8_t byteAt(std::uint64_t offset) const { return offset < size ? data[offset] : 0; }
    std::uint16_t le16(std::uint64_t offset) const;
    std::uint32_t le32(std::uint64_t offset) const;
};

}  // namespace bitmap_detail

// The 14-byte file header at offset 0.
struct BitmapFileHeader {
    std::uint16_t Signature = 0;  // "BM" read little-endian: 0x4D42
    std::uint32_t FileSize = 0;
    std::uint32_t Reserved = 0;
    std::uint32_t PixelDataOffset = 0;

    static constexpr std::uint16_t kSignature = 0x4D42;
    static constexpr unsigned kSize = 14;
    static BitmapFileHeader read(const bitmap_detail::ByteSpan& file);
};

// The info header: always 108 bytes from offset 14, whatever size the file declares, so the
// fields beyond the declared size hold the bytes that follow it (the colour masks of a 40-byte
// header with bit fields, for example).
struct BitmapInfoHeader {
    std::uint32_t InfoHeaderSize = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::uint16_t Planes = 0;
    std::uint16_t BitsPerPixel = 0;
    std::uint32_t Compression = 0;
    std::uint32_t ImageSize = 0;
    std::int32_t XPixelsPerMeter = 0;
    std::int32_t YPixelsPerMeter = 0;
    std::uint32_t ColorsUsed = 0;
    std::uint32_t ColorsImportant = 0;
    std::uint32_t RedMask = 0;
    std::uint32_t GreenMask = 0;
    std::uint32_t BlueMask = 0;
    std::uint32_t AlphaMask = 0;
    std::uint32_t ColorSpaceType = 0;
    std::int32_t ColorSpaceEndpoints[9] = {};
    std::uint32_t GammaRed = 0;
    std::uint32_t GammaGreen = 0;
    std::uint32_t GammaBlue = 0;

    static constexpr unsigned kSize = 108;
    // The alpha mask belongs to the header only from this declared size on; with a shorter
    // header its bytes are whatever follows the three colour masks.
    static constexpr unsigned kSizeWithAlphaMask = 56;
    static BitmapInfoHeader read(const bitmap_detail::ByteSpan& file);

    // The least a file must hold to be a bitmap: the file header and the whole info header it
    // declares (at least the four bytes of the declared size itself).
    static std::uint64_t requiredFileSize(std::uint32_t declaredSize);

    // Alpha mask the header really declares: 0 when the declared header is too short for one.
    std::uint32_t declaredAlphaMask() const {
        return InfoHeaderSize >= kSizeWithAlphaMask ? AlphaMask : 0;
    }
};

// Compression codes the loader knows.
enum BitmapCompression : std::uint32_t {
    kBitmapUncompressed = 0,
    kBitmapRunLength8 = 1,
    kBitmapBitFields = 3,
};
