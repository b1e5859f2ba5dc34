// The PNG and JPEG decoders behind LoadPictureFile.
#pragma once

#include <string>
#include <vector>

#include "PictureFile.h"

// Decode a whole file into picture (bottom row first); false with the reason.
bool DecodePng(const std::vector<unsigned char>& file, PictureData* picture, std::string* reason);
bool DecodeJpeg(const std::vector<unsigned char>& file, PictureData* picture, std::string* reason);

// "it is wider or taller than N pixels" when a side is 0 or beyond kMaxPictureDimension.
bool PictureSizeOk(unsigned width, unsigned height, std::string* reason);
