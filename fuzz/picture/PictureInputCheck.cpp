/*
 * Decodes one PNG or JPEG input and checks that the decoder's answer keeps its promises; other
 * kinds pass untested.
 */
#include "PictureInputCheck.h"

#include <string>
#include <vector>

#include "PictureFile.h"

bool checkPictureInput(const std::uint8_t* data, std::size_t size) {
    const PictureKind kind = PictureKindOf(data, size);
    // Bitmaps have a fuzzer of their own.
    if (kind != PictureKind::Png && kind != PictureKind::Jpeg) return true;
    const std::vector<unsigned char> file(data, data + size);
    PictureData picture;
    std::string reason;
    // A refusal must give a reason and leave the picture empty. A success needs no reason and
    // exactly four bytes per pixel, so 9 by 7 gives 252.
    if (!DecodePicture(file, &picture, &reason))
        return !reason.empty() && picture.width == 0 && picture.height == 0 && picture.rgba.empty();
    return reason.empty() && picture.width > 0 && picture.height > 0 &&
           picture.width <= kMaxPictureDimension && picture.height <= kMaxPictureDimension &&
           picture.rgba.size() == std::size_t{picture.width} * picture.height * 4;
}
