#pragma once

// A sample scene built in code: a small world with names and pictures that shows scene authors
// some of the format's shapes and joints. Each scene lives in its own file and keeps its action
// around (0, 10 ... 30), inside walls, so that it fits the program's start view (centre (0, 20),
// 50 units tall, about 40 wide) and nothing leaves it.

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "ScenePlacement.h"

struct SampleScene {
    std::string file;  // e.g. "bridge.json", written into the scenes folder
    std::unique_ptr<b2World> world;
    b2Body* ground = nullptr;  // static, at the origin, carries the backdrop
    std::vector<NamedBody> bodyNames;
    std::vector<NamedJoint> jointNames;
    std::vector<ImagePlacement> images;  // in drawing order for equal render orders

    b2Body* AddBody(b2BodyType type, const b2Vec2& position, const char* name);
    b2Joint* AddJoint(const b2JointDef& def, const char* name);
    void AddPicture(b2Body* body, const char* file, const b2Vec2& center, float width, float height,
                    float renderOrder, float angle = 0.0f);
};

// Drawing orders shared by the scenes: backdrop, ground, things behind the bodies, bodies, and
// things in front of them.
constexpr float k_orderBackdrop = 0.0f;
constexpr float k_orderGround = 1.0f;
constexpr float k_orderBehind = 2.0f;
constexpr float k_orderBody = 3.0f;
constexpr float k_orderFront = 4.0f;

constexpr float k_pi = 3.14159265f;

// Sine, cosine and arc tangent worked out in double precision and rounded once to float. The
// single-precision functions of constant arguments are folded by the compiler in some builds and
// called in others, and the two may differ in the last bit; these give the same scene bytes in
// every build.
float SinOf(float angle);
float CosOf(float angle);
float Atan2Of(float y, float x);

// A world with gravity (0, -10), its static "ground" body and the backdrop picture over the
// whole start view.
SampleScene StartSampleScene(const char* file);

b2Fixture* AddBox(b2Body* body, float halfWidth, float halfHeight, const b2Vec2& center,
                  float density, float friction, float restitution = 0.0f);
b2Fixture* AddCircle(b2Body* body, float radius, const b2Vec2& center, float density,
                     float friction, float restitution = 0.0f);

// Pictures the ground along a surface given left to right: a grassy strip under each segment
// and soil below it down to `bottom`, all on `body`.
void AddGroundPictures(SampleScene& scene, b2Body* body, const std::vector<b2Vec2>& surface,
                       float bottom);

// Steel beams stood on end over the walls at -x and x, from bottom to top.
void AddWallPictures(SampleScene& scene, float x, float bottom, float top);

// A dynamic box (polygon) with the crate picture.
b2Body* AddCrate(SampleScene& scene, const b2Vec2& position, float halfSize, float density);
// A dynamic ball (circle) with a ball picture.
b2Body* AddBall(SampleScene& scene, const b2Vec2& position, float radius, const char* file,
                float density, float restitution, const char* name = "ball");

// Every sample scene, each from its own file.
SampleScene BuildBridgeScene();
SampleScene BuildBuggyScene();
SampleScene BuildPendulumScene();
SampleScene BuildGearsScene();
SampleScene BuildTowerScene();
std::vector<SampleScene> BuildSampleScenes();
