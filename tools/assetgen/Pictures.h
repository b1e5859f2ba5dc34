#pragma once

// The demo's pictures, drawn procedurally and deterministically (no random generator, no clock):
// the same program always gives the same bytes.

#include <string>
#include <vector>

#include "BitmapWriter.h"
#include "PictureCanvas.h"

struct NamedPicture {
    std::string file;
    Picture picture;
};

// Every picture the scene names, plus "smoke.bmp", each at most 256 pixels a side.
std::vector<NamedPicture> MakePictures();

// Pictures of the demo that the sample scenes use as well.
Picture GroundPicture();                               // 128 x 64, grass on top of soil
Picture CratePicture();                                // 64 x 64
Picture BallPicture(const Colour& base, bool stripe);  // 64 x 64, clear outside the disc
