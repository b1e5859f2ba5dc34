// The decoders behind LoadPictureFile and DecodePicture, each reading its file through a
// ByteSource (streamed from disk, or a block in memory).
#pragma once

#include <string>

#include "ByteSource.h"
#include "PictureFile.h"

// Decode a whole file into picture (bottom row first); false with the reason.
bool DecodePng(ByteSource& file, PictureData* picture, std::string* reason);
bool DecodeJpeg(ByteSource& file, PictureData* picture, std::string* reason);

// Why a file that cannot hold the pixels it declares is refused, before they are allocated.
constexpr const char* kDeclaresMorePixelsThanItHolds =
    "it declares more pixels than its image data holds";

// "it is wider or taller than N pixels" when a side is 0 or beyond kMaxPictureDimension.
bool PictureSizeOk(unsigned width, unsigned height, std::string* reason);
