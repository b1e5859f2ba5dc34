#pragma once

// The Skyrig world built in code: an arena with ground, walls and ceiling, the self-flying
// platform, the static targets, the dynamic target, loose crates and balls, and the image
// overlays that make all of it visible (the demo does not debug-draw its world).

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

// An image overlay to place: a picture drawn as a width x height rectangle centred on `center`,
// turned by `angle`, in the body's frame (or in world coordinates without a body).
struct ImagePlacement {
    std::string name;
    std::string file;
    b2Body* body = nullptr;
    b2Vec2 center{0.0f, 0.0f};
    float angle = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
    float renderOrder = 0.0f;
};

struct NamedBody {
    b2Body* body;
    std::string name;
};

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
