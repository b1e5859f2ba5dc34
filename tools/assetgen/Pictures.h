#pragma once

// The demo's pictures, drawn procedurally and deterministically (no random generator, no clock):
// the same program always gives the same bytes.

#include <string>
#include <vector>

#include "BitmapWriter.h"

struct NamedPicture {
    std::string file;
    Picture picture;
};

// Every picture the scene names, plus "smoke.bmp", each at most 256 pixels a side.
std::vector<NamedPicture> MakePictures();
