/*
 * Turns an RGBA Picture into the bytes of a 32-bit bitmap and writes them to disk. EncodeBitmap
 * emits the 14-byte file header, then the 108-byte info header with bit-field masks and an sRGB
 * colour space, then the pixels reordered to BGRA. All multi-byte fields are little-endian through
 * Put16 and Put32. WriteBitmapFile checks that the picture's size matches its pixel count before
 * encoding, since EncodeBitmap indexes rgba without any check, and leaves the replacement of the
 * file to ReplaceFileContents.
 */
#include "BitmapWriter.h"

#include <string_view>

#include "FileReplace.h"

namespace {

constexpr uint32_t k_fileHeaderSize = 14;
constexpr uint32_t k_infoHeaderSize = 108;
constexpr uint32_t k_bitFields = 3;

// Low byte first, as the bitmap format requires.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// For example, 122 is written as 7A 00 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBitmap(const Picture& picture) {
    const uint32_t width = static_cast<uint32_t>(picture.width);
    const uint32_t height = static_cast<uint32_t>(picture.height);
    // For a 64 by 64 picture this is 16384 bytes, and the file is 16506 bytes with the 122-byte
    // header.
    const uint32_t pixelBytes = width * height * 4;
    const uint32_t dataOffset = k_fileHeaderSize + k_infoHeaderSize;

    std::vector<uint8_t> out;
    out.reserve(dataOffset + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, dataOffset + pixelBytes);
    // Two reserved 16-bit fields, both zero.
    Put32(out, 0);
    Put32(out, dataOffset);

    Put32(out, k_infoHeaderSize);
    Put32(out, width);
    Put32(out, height);  // positive: rows bottom-up
    Put16(out, 1);       // planes
    Put16(out, 32);      // bits per pixel
    Put32(out, k_bitFields);
    Put32(out, pixelBytes);
    Put32(out, 2835);  // 72 dots per inch, in pixels per metre
    Put32(out, 2835);
    Put32(out, 0);                              // colours used
    Put32(out, 0);                              // important colours
    Put32(out, 0x00FF0000);                     // red mask
    Put32(out, 0x0000FF00);                     // green mask
    Put32(out, 0x000000FF);                     // blue mask
    Put32(out, 0xFF000000);                     // alpha mask
    // Only the value's four little-endian bytes matter; its meaning is given by the existing
    // comment.
    Put32(out, 0x73524742);                     // colour space "sRGB"
    for (int i = 0; i < 9; ++i) Put32(out, 0);  // end points, unused for sRGB
    for (int i = 0; i < 3; ++i) Put32(out, 0);  // gamma, unused for sRGB

    // Bytes go out as B, G, R, A. Read as a little-endian word, that puts red in 0x00FF0000 and
    // alpha in 0xFF000000, matching the masks. Rows are copied in their stored order because both
    // the Picture and a positive height are bottom-up.
    for (uint32_t i = 0; i < width * height; ++i) {
        const uint8_t* p = &picture.rgba[4 * i];
        out.push_back(p[2]);
        out.push_back(p[1]);
        out.push_back(p[0]);
        out.push_back(p[3]);
    }
    return out;
}

bool WriteBitmapFile(const std::string& path, const Picture& picture, std::string* error) {
    // Rejects a zero or negative size and any rgba length other than width * height * 4, so the
    // pixel loop cannot read past the vector.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<size_t>(picture.width) * picture.height * 4) {
        if (error) *error = "the picture's size does not match its pixels";
        return false;
    }
    const std::vector<uint8_t> bytes = EncodeBitmap(picture);
    return ReplaceFileContents(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}
