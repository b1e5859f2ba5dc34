// PNG pictures through libpng's simplified reading interface: every colour type and bit depth
// comes out as 8-bit RGBA.
#include <png.h>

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

bool DecodePng(const std::vector<unsigned char>& file, PictureData* picture, std::string* reason) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        *reason = std::string("it is not a readable PNG file: ") + image.message;
        png_image_free(&image);
        return false;
    }
    if (!PictureSizeOk(image.width, image.height, reason)) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    picture->width = image.width;
    picture->height = image.height;
    picture->rgba.resize(PNG_IMAGE_SIZE(image));
    // A negative row stride stores the file's top row last: bottom row first, as textures are.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, picture->rgba.data(), stride, nullptr)) {
        *reason = std::string("it is not a readable PNG file: ") + image.message;
        png_image_free(&image);
        *picture = PictureData();
        return false;
    }
    return true;
}
