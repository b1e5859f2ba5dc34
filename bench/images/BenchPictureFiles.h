// The whole-process benchmark's PNG and JPEG files: 4096 × 4096 pictures of the same pattern as
// the bitmaps of BenchBitmapFiles.h, written once with libpng and libjpeg-turbo into a temporary
// folder.
#pragma once

#include <string>

enum class BenchPicture { PngRgb, PngRgba, JpegBaseline, JpegProgressive };

// Path of the file of that kind, made on first use; empty when it could not be written.
const std::string& benchPictureFile(BenchPicture kind);
