/*
 * Decodes the bitmap file header and info header from a ByteSpan. Each multi-byte field is built
 * from single bytes in little-endian order, so the host's byte order and alignment do not matter.
 * BitmapFileHeader::read takes the fields at offsets 0 to 13. BitmapInfoHeader::read starts at
 * BitmapFileHeader::kSize and reads every field through offset 107, whatever InfoHeaderSize
 * declares.
 */
#include "BitmapHeaders.h"

#include <algorithm>

namespace bitmap_detail {

std::uint16_t ByteSpan::le16(std::uint64_t offset) const {
    // The first byte is the low one: bytes 0x34 0x12 give 0x1234.
    return static_cast<std::uint16_t>(byteAt(offset) | (byteAt(offset + 1) << 8));
}

std::uint32_t ByteSpan::le32(std::uint64_t offset) const {
    return static_cast<std::uint32_t>(byteAt(offset)) |
           (static_cast<std::uint32_t>(byteAt(offset + 1)) << 8) |
           (static_cast<std::uint32_t>(byteAt(offset + 2)) << 16) |
           (static_cast<std::uint32_t>(byteAt(offset + 3)) << 24);
}

}  // namespace bitmap_detail

using bitmap_detail::ByteSpan;

BitmapFileHeader BitmapFileHeader::read(const ByteSpan& file) {
    BitmapFileHeader h;
    h.Signature = file.le16(0);
    h.FileSize = file.le32(2);
    h.Reserved = file.le32(6);
    h.PixelDataOffset = file.le32(10);
    return h;
}

BitmapInfoHeader BitmapInfoHeader::read(const ByteSpan& file) {
    const std::uint64_t at = BitmapFileHeader::kSize;
    auto s32 = [&](std::uint64_t offset) {
        // Reinterprets the unsigned word, so 0xFFFFFFFF gives a Height of −1.
        return static_cast<std::int32_t>(file.le32(at + offset));
    };
    BitmapInfoHeader h;
    h.InfoHeaderSize = file.le32(at + 0);
    h.Width = s32(4);
    h.Height = s32(8);
    h.Planes = file.le16(at + 12);
    h.BitsPerPixel = file.le16(at + 14);
    h.Compression = file.le32(at + 16);
    h.ImageSize = file.le32(at + 20);
    h.XPixelsPerMeter = s32(24);
    h.YPixelsPerMeter = s32(28);
    h.ColorsUsed = file.le32(at + 32);
    h.ColorsImportant = file.le32(at + 36);
    h.RedMask = file.le32(at + 40);
    h.GreenMask = file.le32(at + 44);
    h.BlueMask = file.le32(at + 48);
    h.AlphaMask = file.le32(at + 52);
    h.ColorSpaceType = file.le32(at + 56);
    for (int i = 0; i < 9; ++i) h.ColorSpaceEndpoints[i] = s32(60 + 4 * i);
    h.GammaRed = file.le32(at + 96);
    h.GammaGreen = file.le32(at + 100);
    h.GammaBlue = file.le32(at + 104);
    return h;
}

std::uint64_t BitmapInfoHeader::requiredFileSize(std::uint32_t declaredSize) {
    // At least 4, so the size field itself is covered: a declared size of 40 requires kSize + 40
    // bytes.
    return std::uint64_t{BitmapFileHeader::kSize} + std::max<std::uint32_t>(4, declaredSize);
}
