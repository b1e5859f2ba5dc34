/*
 * Turns a bitmap's headers and stored pixels into packed RGBA words. readHeaders reads both
 * headers once from the start of the file and keeps them in the object. decode must come after it
 * and picks a row decoder by the declared compression. Width and height are the magnitudes of the
 * signed header fields, so rows stored in either direction give positive sizes. Headers and
 * palettes are copied out of the ByteSource into fixed arrays before the pixels are streamed.
 */
#include "BitmapDecoder.h"

#include "Bitmap.h"
#include "BitmapDecode.h"
#include "BitmapSizeBound.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the pixel buffer packs RGBA bytes into little-endian words");

using namespace bitmap_detail;

namespace {

unsigned magnitude(std::int32_t v) {
    // The negation is done in unsigned arithmetic, so INT32_MIN gives 2147483648 with no signed
    // overflow.
    return v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
}

// The bytes from `offset` on, `count` of them, copied so they stay while the file is read on;
// bytes past the end of the file read as zero.
template <std::size_t count>
struct Copied {
    std::uint8_t bytes[count] = {};
    ByteSpan span;
    Copied(ByteSource& file, std::uint64_t offset) {
        // peek returns how many bytes it could copy, and the span covers only those; the rest of
        // bytes keeps its zeros.
        span = {bytes, file.peek(offset, bytes, count)};
    }
};

}  // namespace

unsigned BitmapDecoder::width() const {
    return magnitude(m_infoHeader.Width);
}

unsigned BitmapDecoder::height() const {
    return magnitude(m_infoHeader.Height);
}

bool BitmapDecoder::readHeaders() {
    const Copied<BitmapFileHeader::kSize + BitmapInfoHeader::kSize> headers(m_file, 0);
    m_fileHeader = BitmapFileHeader::read(headers.span);
    if (m_fileHeader.Signature != BitmapFileHeader::kSignature) return false;
    m_infoHeader = BitmapInfoHeader::read(headers.span);
    // Copied zero-fills bytes past the end, so this size check, not the read, is what refuses a
    // file that ends inside its headers.
    if (m_file.size() < BitmapInfoHeader::requiredFileSize(m_infoHeader.InfoHeaderSize) ||
        width() > CBitmap::kMaxDimension || height() > CBitmap::kMaxDimension)
        return false;
    return declaredSizeFitsFile(m_fileHeader, m_infoHeader, m_file.size(),
                                std::uint64_t{width()} * height());
}

void BitmapDecoder::decode(std::uint32_t* pixels) {
    const PixelTarget target{pixels, width(), height()};
    if (std::uint64_t{target.width} * target.height == 0) return;
    const unsigned bpp = m_infoHeader.BitsPerPixel;
    const std::uint64_t dataOffset = m_fileHeader.PixelDataOffset;
    // The palette starts right after the info header.
    const std::uint64_t paletteOffset =
        std::uint64_t{BitmapFileHeader::kSize} + m_infoHeader.InfoHeaderSize;

    switch (m_infoHeader.Compression) {
        case kBitmapUncompressed: {
            const Copied<256 * 4> paletteBytes(m_file, paletteOffset);
            const Palette palette = Palette::read(paletteBytes.span, 0, bpp);
            const std::uint32_t alphas =
                decodeUncompressedRows(m_file, dataOffset, bpp, palette, target);
            // A 32-bit image without any alpha had that byte left unused by its writer.
            if (bpp == 32 && alphas == 0) makeOpaque(target);
            break;
        }
        case kBitmapRunLength8: {
            const Copied<256 * 4> paletteBytes(m_file, paletteOffset);
            const Palette palette = Palette::read(paletteBytes.span, 0, bpp);
            decodeRunLength8(m_file, dataOffset, palette, target);
            break;
        }
        case kBitmapBitFields: {
            const ChannelMasks masks{m_infoHeader.RedMask, m_infoHeader.GreenMask,
                                     m_infoHeader.BlueMask, m_infoHeader.declaredAlphaMask()};
            // An alpha that is zero throughout, which includes a zero alpha mask, is treated as
            // unused and made opaque.
            if (decodeBitFieldRows(m_file, dataOffset, bpp, masks, target) == 0) makeOpaque(target);
            break;
        }
        default:
            clearPixels(target);  // other compressions are not decoded
            break;
    }
}
