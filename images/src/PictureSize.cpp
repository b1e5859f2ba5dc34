/*
 * Checks a declared picture size before any decoder allocates pixels: both sides must be nonzero
 * and within kMaxPictureDimension.
 */
#include <string>

#include "PictureDecoders.h"

bool PictureSizeOk(unsigned width, unsigned height, std::string* reason) {
    if (width == 0 || height == 0) {
        *reason = "it holds no pixels";
        return false;
    }
    if (width > kMaxPictureDimension || height > kMaxPictureDimension) {
        *reason = "it is wider or taller than " + std::to_string(kMaxPictureDimension) + " pixels";
        return false;
    }
    return true;
}
