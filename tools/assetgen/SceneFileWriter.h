#pragma once

// Writes a world built in code as a scene file with our own writer, in hexadecimal mode, with
// its names and image overlays.

#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "ScenePlacement.h"

// Images are written in the order given, which is the order the program draws equal render
// orders in. Returns false, with the reason in *error, when the file could not be written.
bool WriteSceneFile(b2World* world, const std::vector<NamedBody>& bodyNames,
                    const std::vector<NamedJoint>& jointNames,
                    const std::vector<ImagePlacement>& images, const std::string& path,
                    std::string* error);
