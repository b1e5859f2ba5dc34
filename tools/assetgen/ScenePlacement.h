#pragma once

// What the generator attaches to a world it builds in code before writing it: names for bodies
// and joints, and the image overlays that make the bodies visible.

#include <box2d/box2d.h>

#include <string>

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

struct NamedJoint {
    b2Joint* joint;
    std::string name;
};
