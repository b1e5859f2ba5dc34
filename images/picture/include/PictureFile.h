// Picture files of every kind the renderer draws: Windows bitmaps (through CBitmap, unchanged),
// PNG (libpng) and JPEG (libjpeg-turbo). The decoder is chosen by the file's first bytes, never
// by its name. No OpenGL here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class PictureKind { Unknown, Bitmap, Png, Jpeg };

// The kind the first bytes of a file announce ("BM", the PNG signature, a JPEG start marker).
PictureKind PictureKindOf(const unsigned char* head, std::size_t size);

struct PictureData {
    unsigned width = 0;
    unsigned height = 0;
    // width × height × 4 bytes of red, green, blue, alpha; the bottom row first, as a texture
    // takes them (a bitmap's rows come in its own buffer order, as the bitmap loader gives them).
    std::vector<std::uint8_t> rgba;
};

// Pictures wider or taller than this are refused (the bitmap loader's bound, for every kind).
constexpr unsigned kMaxPictureDimension = 16384;

// The real file a picture path leads to, the same for "a.png", "./a.png", "sub/../a.png" and
// its absolute path, whether or not the file exists (a path that cannot be resolved stays as
// given). Pictures are shared, decoded and refused once per key.
std::string PictureFileKey(const std::string& path);

// `file` as seen from `folder`: unchanged when absolute or when the folder is empty.
std::string PathInFolder(const std::string& folder, const std::string& file);

// Decodes the bytes of a whole picture file, as LoadPictureFile does once it has read them.
bool DecodePicture(const std::vector<unsigned char>& file, PictureData* picture,
                   std::string* reason);

// Reads and decodes the picture at path. False, with the reason in *reason ("no such file",
// "it is not a BMP, PNG or JPEG file", "it is wider or taller than 16384 pixels", ...), when it
// cannot be used.
bool LoadPictureFile(const std::string& path, PictureData* picture, std::string* reason);
