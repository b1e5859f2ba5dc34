// The PNG and JPEG decoders behind LoadPictureFile.
#pragma once

#include <string>
#include <vector>

#include "PictureFile.h"

// Decode a whole file into picture (bottom row first); false with the reason.
bool DecodePng(const std::vector<unsigned char>& file, PictureData* picture, std::string* reason);
bool DecodeJpeg(const std::vector<unsigned char>& file, PictureData* picture, std::string* reason);

// Why a file that cannot hold the pixels it declares is refused, before they are allocated.
constexpr const char* kDeclaresMorePixelsThanItHolds =
    "it declares more pixels than its image data holds";

// "it is wider or taller than N pixels" when a side is 0 or beyond kMaxPictureDimension.
bool PictureSizeOk(unsigned width, unsigned height, std::string* reason);
