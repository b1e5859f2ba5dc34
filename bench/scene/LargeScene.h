// Generated scenes for the scene-file benchmarks: bodies of mixed shapes (about 1.3 fixtures
// each), joints of every type the format stores, and image records with meshes.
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

struct SceneSize {
    int bodies, joints, images;
};
constexpr SceneSize kLargeScene{10000, 5000, 500};
constexpr SceneSize kTypicalScene{200, 100, 20};

// Builds the world directly with the physics library; deterministic. When snap is given, the
// names and images are registered with it.
LargeScene buildLargeScene(Worldsnap* snap, SceneSize size = kLargeScene);
