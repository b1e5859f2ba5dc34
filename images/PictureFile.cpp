/*
 * Turns picture files into RGBA pixel buffers. The first bytes pick the bitmap, PNG or JPEG
 * decoder. Every path in or out resets the PictureData, so a failure never leaves a partial
 * picture behind. LoadPictureFile opens the file, refuses anything over 1 GiB and hands the source
 * to Decode; DecodePicture does the same for bytes already in memory. Decode turns read failures
 * and out-of-memory into a reason string instead of letting them escape. PictureFileKey and
 * PathInFolder are path helpers used to name and find pictures.
 */
#include "PictureFile.h"

#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "Bitmap.h"
#include "src/BitmapDecoder.h"
#include "src/ByteSource.h"
#include "src/PictureDecoders.h"

namespace {

// Why the bitmap loader refused a file that starts with "BM": it ends inside its headers, is
// too large, or declares far more pixels than its data can fill.
std::string BitmapRefusal(const BitmapDecoder& decoder, std::uint64_t fileSize) {
    const BitmapInfoHeader& info = decoder.infoHeader();
    // Eighteen bytes are the 14-byte file header plus the four-byte declared info size; a file
    // shorter than that, or than the header it declares, is truncated.
    if (fileSize < 18 || fileSize < BitmapInfoHeader::requiredFileSize(info.InfoHeaderSize))
        return "it ends inside its headers";
    // From 26 bytes on, width and height (offsets 18 to 25) were really read. If both are within
    // the limit, size was not the refusal, so the pixels overshoot. For example, a 100 × 100
    // bitmap in a 60-byte file lands here.
    if (fileSize >= 26 && decoder.width() <= CBitmap::kMaxDimension &&
        decoder.height() <= CBitmap::kMaxDimension)
        return "it declares far more pixels than its pixel data holds";
    return "it is wider or taller than " + std::to_string(CBitmap::kMaxDimension) + " pixels";
}

// Straight into the picture's buffer: the bitmap loader's packed words are its RGBA bytes.
bool DecodeBitmap(ByteSource& file, PictureData* picture, std::string* reason) {
    BitmapDecoder decoder(file);
    if (!decoder.readHeaders()) {
        *reason = BitmapRefusal(decoder, file.size());
        return false;
    }
    picture->width = decoder.width();
    picture->height = decoder.height();
    // The size is computed in size_t so that the product of width, height and 4 cannot wrap.
    picture->rgba = PixelBytes(std::size_t{picture->width} * picture->height * 4);
    decoder.decode(reinterpret_cast<std::uint32_t*>(picture->rgba.data()));
    return true;
}

// The largest file LoadPictureFile takes: no picture it can use needs more.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 30;

// The picture is reset before anything is read, and again on every failure, so callers only ever
// see a whole picture or an empty one.
bool Decode(ByteSource& file, PictureData* picture, std::string* reason) {
    *picture = PictureData();
    try {
        std::uint8_t head[8];
        bool decoded = false;
        // peek returns how many of the eight bytes exist, so a file shorter than a signature is
        // Unknown rather than read past its end.
        switch (PictureKindOf(head, file.peek(0, head, sizeof head))) {
            case PictureKind::Bitmap:
                decoded = DecodeBitmap(file, picture, reason);
                break;
            case PictureKind::Png:
                decoded = DecodePng(file, picture, reason);
                break;
            case PictureKind::Jpeg:
                decoded = DecodeJpeg(file, picture, reason);
                break;
            case PictureKind::Unknown:
                *reason = "it is not a BMP, PNG or JPEG file";
                break;
        }
        // A decoder may report success on bytes a failed read left unfilled, so a failed source
        // overrides both the success and any reason the decoder gave.
        if (decoded && !file.failed()) return true;
        if (file.failed()) *reason = "it cannot be read";
    } catch (const std::bad_alloc&) {
        *reason = "out of memory";
    }
    *picture = PictureData();
    return false;
}

}  // namespace

PictureKind PictureKindOf(const unsigned char* head, std::size_t size) {
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 2 && head[0] == 'B' && head[1] == 'M') return PictureKind::Bitmap;
    if (size >= 8 && std::memcmp(head, kPng, 8) == 0) return PictureKind::Png;
    if (size >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
        return PictureKind::Jpeg;
    return PictureKind::Unknown;
}

// weakly_canonical resolves "..", "." and symbolic links along the existing part of the path, so
// different spellings of one file give one key. When that fails, the path as given is the key.
std::string PictureFileKey(const std::string& path) {
    std::error_code error;
    const std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
    return error ? path : real.string();
}

std::string PathInFolder(const std::string& folder, const std::string& file) {
    // For example, "scenes" and "a.bmp" give "scenes/a.bmp", and "scenes/" gives the same.
    // "/x/a.bmp" is returned unchanged.
    if (folder.empty() || file.empty() || file[0] == '/') return file;
    return folder.back() == '/' ? folder + file : folder + "/" + file;
}

bool DecodePicture(const std::vector<unsigned char>& file, PictureData* picture,
                   std::string* reason) {
    ByteSource bytes(file.data(), file.size());
    return Decode(bytes, picture, reason);
}

bool LoadPictureFile(const std::string& path, PictureData* picture, std::string* reason) {
    *picture = PictureData();
    try {
        // A null source ends the load, leaving whatever reason OpenFile gave.
        const std::unique_ptr<ByteSource> file = ByteSource::OpenFile(path.c_str(), reason);
        if (!file) return false;
        // The size is checked before any decoding, so an oversized file costs no pixel memory.
        if (file->size() > kMaxFileBytes) {
            *reason = "it is larger than 1 GiB";
            return false;
        }
        return Decode(*file, picture, reason);
    } catch (const std::bad_alloc&) {
        *reason = "out of memory";
    }
    return false;
}
