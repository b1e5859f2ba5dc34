#pragma once

// What the demo draws of its own with the image renderer: the smoke.

#include <memory>
#include <string>

#include "WorldsnapImage_OpenGL.h"

class Smoke;

// The picture `file` in `folder` as a unit square around the origin, drawn once per live smoke
// particle.
std::unique_ptr<WorldsnapImage_OpenGL> LoadSmokePicture(const std::string& file,
                                                        const std::string& folder);

// Every record of the ring as a square of the smoke's picture, grown and faded with its life;
// records faded beyond what an 8-bit colour shows are skipped.
void DrawSmokeRing(const Smoke& smoke, WorldsnapImage_OpenGL& picture);
