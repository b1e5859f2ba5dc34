// Scene files of a pyramid of unit boxes on a ground edge, for measuring how the frame grows with
// the number of bodies the program draws.
#pragma once

#include <string>

// Writes a pyramid of exactly `boxes` boxes (rows of one box fewer each, the top row possibly
// short) to `path`. With `picture` (a bitmap's file name, relative to the scene's folder) every
// box carries an image record of that picture. False when the file cannot be written.
bool WritePyramidScene(const std::string& path, int boxes, const std::string& picture);

// Rows of the pyramid's base: the smallest n with n (n + 1) / 2 >= boxes.
int PyramidBase(int boxes);
