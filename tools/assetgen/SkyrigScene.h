#pragma once

// The Skyrig world built in code: an arena with ground, walls and ceiling, the self-flying
// platform, the static targets, the dynamic target, loose crates and balls, and the image
// overlays that make all of it visible (the demo does not debug-draw its world).

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "ScenePlacement.h"

struct SkyrigScene {
    std::unique_ptr<b2World> world;
    std::vector<NamedBody> bodyNames;
    // In drawing order: the demo draws its "background" images in the order the scene lists them.
    std::vector<ImagePlacement> images;
    b2Body* platform = nullptr;
};

// Where the platform starts, and the static targets it visits in "cycle" mode.
const b2Vec2 k_platformStart(0.0f, 20.0f);
constexpr int k_staticTargetCount = 4;
extern const b2Vec2 k_staticTargets[k_staticTargetCount];

SkyrigScene BuildSkyrigScene();
