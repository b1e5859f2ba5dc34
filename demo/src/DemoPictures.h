#pragma once

// What the demo draws of its own with the image renderer: the smoke's picture, and how bright a
// directional jet's flame and light are.

#include <memory>
#include <string>

#include "WorldsnapImage_OpenGL.h"

// The picture `file` in `folder` as a unit square around the origin, drawn once per live smoke
// particle.
std::unique_ptr<WorldsnapImage_OpenGL> LoadSmokePicture(const std::string& file,
                                                        const std::string& folder);

// Opacity of a directional jet's flame and light: 0 when off, 1 at full power.
float JetAlpha(float power);
