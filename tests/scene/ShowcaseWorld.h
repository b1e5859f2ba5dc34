// A world made in code that holds every shape type and every joint type the scene format
// stores, with names and an image, for writer and round-trip tests.
#pragma once

#include <memory>

#include "SceneTestSupport.h"

struct Showcase {
    std::unique_ptr<b2World> world;
    WorldsnapImage image;  // attached to the wheel body; registered with addImage
};

// Registers every name in snap. The joint list holds, oldest first: revolute "hinge",
// prismatic "slider", gear "gear" (created right after the two joints it couples), weld "weld",
// rigid distance "rod", spring distance "spring", rope "rope", pulley "pulley", mouse "mouse",
// wheel "wheel", friction "friction", motor (unnamed).
std::unique_ptr<Showcase> makeShowcase(Worldsnap& snap);
