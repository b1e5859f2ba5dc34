#pragma once

// A small writer of 32-bit Windows bitmaps with a real alpha channel, for the demo's pictures.

#include <cstdint>
#include <string>
#include <vector>

// A picture of 8-bit RGBA pixels, rows from the bottom up (row 0 is the picture's bottom edge,
// where the texture coordinate v is 0).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4
};

// The complete file: a 14-byte file header, a 108-byte info header declaring bit-field
// compression with the masks of BGRA bytes, and the rows bottom-up with no padding (4 bytes per
// pixel keeps every row a whole number of words).
std::vector<uint8_t> EncodeBitmap(const Picture& picture);

// Writes the file with ReplaceFileContents: an earlier file is replaced only once the new one
// is complete. Returns false, with the reason in *error when given, on failure or for a
// picture whose pixels do not match its size.
bool WriteBitmapFile(const std::string& path, const Picture& picture, std::string* error = nullptr);
