// A large generated scene for the scene-file benchmarks: about 10,000 bodies of mixed shapes,
// 5,000 joints of every type the format stores, and 500 image records.
#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "Worldsnap.h"
#include "WorldsnapImage.h"

struct LargeScene {
    std::unique_ptr<b2World> world;
    std::vector<std::unique_ptr<WorldsnapImage>> images;
};

// Builds the world directly with the physics library; deterministic. When snap is given, the
// names and images are registered with it.
LargeScene buildLargeScene(Worldsnap* snap);
