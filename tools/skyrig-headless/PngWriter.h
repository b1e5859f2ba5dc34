#pragma once

// A minimal PNG writer (8-bit RGB, stored deflate blocks): no image library needed.

#include <cstdint>
#include <string>
#include <vector>

// rgb holds width * height pixels, top row first. Writes through a temporary file renamed into
// place when complete; returns false on failure, leaving any earlier file alone.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);
