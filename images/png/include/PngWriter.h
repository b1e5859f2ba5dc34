// Saving RGB pictures (screenshots, for one) as PNG files, compressed with libpng. No GL here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The complete PNG file (8-bit RGB, deflate-compressed) for width × height pixels given as
// rgbTopDown, three bytes a pixel, top row first. False, with the reason in *error, when the
// size does not match the pixels or libpng refuses them.
bool EncodePng(int width, int height, const std::vector<uint8_t>& rgbTopDown,
               std::vector<uint8_t>* png, std::string* error);

// Encodes as above and writes the file with ReplaceFileContents, so an earlier file is replaced
// only by a complete one. False, with the reason in *error when given, on any failure.
bool WritePng(const std::string& path, int width, int height,
              const std::vector<uint8_t>& rgbTopDown, std::string* error = nullptr);

// A picture with transparency: width × height pixels of four bytes (red, green, blue, alpha),
// `size` bytes from rgbaBottomUp, bottom row first as textures hold them, written upright as an
// 8-bit RGBA PNG file with ReplaceFileContents. False, with the reason in *error when given, on
// any failure.
bool WriteRgbaPngBottomUp(const std::string& path, unsigned width, unsigned height,
                          const uint8_t* rgbaBottomUp, size_t size, std::string* error = nullptr);
