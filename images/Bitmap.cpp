#include "Bitmap.h"

#include "BitmapDecode.h"
#include "BitmapFileRead.h"
#include "BitmapSizeBound.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the pixel buffer packs RGBA bytes into little-endian words");

using namespace bitmap_detail;

namespace {

unsigned magnitude(std::int32_t v) {
    return v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
}

}  // namespace

unsigned CBitmap::Width() const {
    return magnitude(infoHeader.Width);
}

unsigned CBitmap::Height() const {
    return magnitude(infoHeader.Height);
}

void CBitmap::clear() {
    pixels.release();
    pixelCount = 0;
    fileHeader = BitmapFileHeader();
    infoHeader = BitmapInfoHeader();
}

bool CBitmap::Load(const char* path) {
    FileBytes file;
    if (!path || !readWholeFile(path, file)) return false;
    return LoadFromMemory(file.data(), file.size);
}

bool CBitmap::LoadFromMemory(const unsigned char* data, std::size_t size) {
    clear();
    const ByteSpan file{data, data ? size : 0};
    fileHeader = BitmapFileHeader::read(file);
    if (fileHeader.Signature != BitmapFileHeader::kSignature) {
        clear();
        return false;
    }
    infoHeader = BitmapInfoHeader::read(file);
    if (file.size < BitmapInfoHeader::requiredFileSize(infoHeader.InfoHeaderSize) ||
        Width() > kMaxDimension || Height() > kMaxDimension) {
        clear();
        return false;
    }
    if (!declaredSizeFitsFile(fileHeader, infoHeader, file.size,
                              std::uint64_t{Width()} * Height())) {
        clear();
        return false;
    }
    pixelCount = Width() * Height();
    if (pixelCount > 0) {
        // The buffer starts zeroed: pixels the file does not supply stay (0, 0, 0, 0).
        pixels = BitmapBuffer::allocate(std::size_t{pixelCount} * 4);
        if (!pixels) {
            clear();
            return false;
        }
    }
    decodePixels(file);
    return true;
}

void CBitmap::decodePixels(const ByteSpan& file) {
    if (pixelCount == 0) return;
    const PixelTarget target{pixelWords(), Width(), Height()};
    const unsigned bpp = infoHeader.BitsPerPixel;
    const std::uint64_t dataOffset = fileHeader.PixelDataOffset;
    const std::uint64_t paletteOffset =
        std::uint64_t{BitmapFileHeader::kSize} + infoHeader.InfoHeaderSize;

    switch (infoHeader.Compression) {
        case kBitmapUncompressed: {
            const Palette palette = Palette::read(file, paletteOffset, bpp);
            const std::uint32_t alphas =
                decodeUncompressedRows(file, dataOffset, bpp, palette, target);
            // A 32-bit image without any alpha had that byte left unused by its writer.
            if (bpp == 32 && alphas == 0) makeOpaque(target);
            break;
        }
        case kBitmapRunLength8: {
            const Palette palette = Palette::read(file, paletteOffset, bpp);
            decodeRunLength8(file, dataOffset, palette, target);
            break;
        }
        case kBitmapBitFields: {
            const ChannelMasks masks{infoHeader.RedMask, infoHeader.GreenMask, infoHeader.BlueMask,
                                     infoHeader.declaredAlphaMask()};
            if (decodeBitFieldRows(file, dataOffset, bpp, masks, target) == 0) makeOpaque(target);
            break;
        }
        default:
            break;  // other compressions are not decoded
    }
}
