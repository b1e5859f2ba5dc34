// A world made in code that holds every shape type and every joint type the scene format
// stores, with names and an image, for writer and round-trip tests.
#pragma once

#include <memory>
#include <string>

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

// The scene text of a world; the writer's notice about the motor joint it cannot store is
// swallowed.
inline std::string writeQuietly(Worldsnap& snap, b2World* world) {
    testing::internal::CaptureStdout();
    const std::string text = snap.writeToString(world);
    testing::internal::GetCapturedStdout();
    return text;
}
