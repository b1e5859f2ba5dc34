#include "SkyrigScene.h"

#include <cmath>

const b2Vec2 k_staticTargets[k_staticTargetCount] = {b2Vec2(-7.0f, 15.0f), b2Vec2(-4.0f, 25.0f),
                                                     b2Vec2(4.0f, 25.0f), b2Vec2(7.0f, 15.0f)};

namespace {

constexpr float k_pi = 3.14159265f;

// Arena: the ground's top at y = 0, inner wall faces at x = -20 and 20, the ceiling at y = 38.
// Every point inside lies within 30 units of (0, 20), where the platform flies, so nothing can
// knock it further away. Above the ceiling the window stays black: the overlay text lines that
// the step draws before the backgrounds show there undimmed.
constexpr float k_arenaHalfWidth = 20.0f;
constexpr float k_arenaTop = 38.0f;
constexpr float k_wallTile = (k_arenaTop + 2.0f) / 3.0f;

// Platform mass properties, chosen so that the two directional jets lift it with a wide margin
// (at 60 Hz they give about 12.7 N upwards at full power) and the rotary jets turn it briskly
// without flinging it sideways. The centre of mass sits at the body origin, on the lines of
// action of both directional jets, so those jets never turn the platform.
constexpr float k_platformMass = 0.32f;
constexpr float k_platformInertia = 0.05f;
constexpr float k_platformLinearDamping = 0.3f;
constexpr float k_platformAngularDamping = 1.0f;

void AddBox(b2Body* body, float hx, float hy, const b2Vec2& center, float density, float friction) {
    b2PolygonShape shape;
    shape.SetAsBox(hx, hy, center, 0.0f);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = density;
    fd.friction = friction;
    body->CreateFixture(&fd);
}

b2Body* AddArena(SkyrigScene& scene, b2World& world) {
    b2BodyDef bd;
    b2Body* ground = world.CreateBody(&bd);
    scene.bodyNames.push_back({ground, "ground"});
    // Solid boxes rather than chains, which would collide on one side only.
    AddBox(ground, k_arenaHalfWidth + 1.0f, 0.5f, b2Vec2(0.0f, -0.5f), 0.0f, 0.6f);
    AddBox(ground, 0.5f, k_arenaTop / 2 + 1.0f, b2Vec2(-k_arenaHalfWidth - 0.5f, k_arenaTop / 2),
           0.0f, 0.6f);
    AddBox(ground, 0.5f, k_arenaTop / 2 + 1.0f, b2Vec2(k_arenaHalfWidth + 0.5f, k_arenaTop / 2),
           0.0f, 0.6f);
    AddBox(ground, k_arenaHalfWidth + 1.0f, 0.5f, b2Vec2(0.0f, k_arenaTop + 0.5f), 0.0f, 0.6f);
    return ground;
}

void AddArenaImages(SkyrigScene& scene, b2Body* ground) {
    // Earth below the ground line, down past the bottom of the view, in five tiles.
    for (int i = 0; i < 5; ++i) {
        ImagePlacement tile;
        tile.name = "background";
        tile.file = "ground.bmp";
        tile.body = ground;
        tile.center.Set(-22.0f + 11.0f * i, -3.0f);
        tile.width = 11.0f;
        tile.height = 6.0f;
        tile.renderOrder = 1;
        scene.images.push_back(tile);
    }
    // Girder walls, three tiles a side, and the ceiling made of the same girder turned on its side.
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 3; ++i) {
            ImagePlacement wall;
            wall.name = "background";
            wall.file = "truss.bmp";
            wall.body = ground;
            wall.center.Set(side * (k_arenaHalfWidth + 0.5f), -1.0f + k_wallTile * (i + 0.5f));
            wall.width = 1.0f;
            wall.height = k_wallTile;
            wall.renderOrder = 1;
            scene.images.push_back(wall);
        }
    }
    for (int i = 0; i < 4; ++i) {
        ImagePlacement ceiling;
        ceiling.name = "background";
        ceiling.file = "truss.bmp";
        ceiling.body = ground;
        ceiling.center.Set(-15.75f + 10.5f * i, k_arenaTop + 0.5f);
        ceiling.angle = 0.5f * k_pi;
        ceiling.width = 1.0f;
        ceiling.height = 10.5f;
        ceiling.renderOrder = 1;
        scene.images.push_back(ceiling);
    }
}

b2Body* AddPlatform(SkyrigScene& scene, b2World& world) {
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position = k_platformStart;
    bd.linearDamping = k_platformLinearDamping;
    bd.angularDamping = k_platformAngularDamping;
    bd.allowSleep = false;
    b2Body* platform = world.CreateBody(&bd);
    scene.bodyNames.push_back({platform, "platform"});

    b2CircleShape pod;
    pod.m_radius = 0.45f;
    b2FixtureDef fd;
    fd.shape = &pod;
    fd.density = 1.0f;
    fd.friction = 0.4f;
    platform->CreateFixture(&fd);
    // The strut that carries the three nozzles.
    AddBox(platform, 0.6f, 0.07f, b2Vec2(0.0f, -0.5f), 1.0f, 0.4f);

    b2MassData mass;
    mass.mass = k_platformMass;
    mass.center.SetZero();
    mass.I = k_platformInertia;
    platform->SetMassData(&mass);
    return platform;
}

void AddPlatformImages(SkyrigScene& scene, b2Body* platform) {
    const float s = std::sqrt(0.5f);
    const b2Vec2 dirA(-s, -s);
    const b2Vec2 dirB(s, -s);
    const b2Vec2 jetA(-0.5f, -0.5f);
    const b2Vec2 jetB(0.5f, -0.5f);
    const b2Vec2 rotary(0.0f, -0.5f);

    auto place = [&](const char* name, const char* file, const b2Vec2& center, float angle,
                     float width, float height, float order) {
        ImagePlacement image;
        image.name = name;
        image.file = file;
        image.body = platform;
        image.center = center;
        image.angle = angle;
        image.width = width;
        image.height = height;
        image.renderOrder = order;
        scene.images.push_back(image);
    };

    place("background", "strut.bmp", b2Vec2(0.0f, -0.5f), 0.0f, 1.3f, 0.2f, 2);
    place("sphere", "sphere.bmp", b2Vec2(0.0f, 0.0f), 0.0f, 1.0f, 1.0f, 4);
    // Nozzles point along their exhausts; the picture's bell opens towards its bottom edge.
    place("nozzle", "nozzle.bmp", jetA + 0.06f * dirA, -0.25f * k_pi, 0.26f, 0.3f, 4);
    place("nozzle", "nozzle.bmp", jetB + 0.06f * dirB, 0.25f * k_pi, 0.26f, 0.3f, 4);
    place("nozzle", "nozzle_twin.bmp", rotary + b2Vec2(0.0f, -0.04f), 0.0f, 0.36f, 0.18f, 4);
    // Flames hang from the nozzle exits; the picture's base is its top edge.
    place("jetA", "flame.bmp", jetA + 0.75f * dirA, -0.25f * k_pi, 0.5f, 1.2f, 5);
    place("jetB", "flame.bmp", jetB + 0.75f * dirB, 0.25f * k_pi, 0.5f, 1.2f, 5);
    place("lightL", "light.bmp", jetA + 0.3f * dirA, 0.0f, 1.8f, 1.8f, 6);
    place("lightR", "light.bmp", jetB + 0.3f * dirB, 0.0f, 1.8f, 1.8f, 6);
    // A positive rotary command blows to the left, a negative one to the right.
    place("rotaryJetL", "flame_small.bmp", rotary + b2Vec2(-0.42f, -0.04f), -0.5f * k_pi, 0.18f,
          0.55f, 5);
    place("rotaryJetR", "flame_small.bmp", rotary + b2Vec2(0.42f, -0.04f), 0.5f * k_pi, 0.18f,
          0.55f, 5);
}

void AddTargets(SkyrigScene& scene, b2World& world) {
    // Static targets have no fixtures: the platform must be able to fly right through them.
    for (const b2Vec2& position : k_staticTargets) {
        b2BodyDef bd;
        bd.position = position;
        b2Body* target = world.CreateBody(&bd);
        scene.bodyNames.push_back({target, "target"});
        ImagePlacement marker;
        marker.name = "background";
        marker.file = "target.bmp";
        marker.body = target;
        marker.width = 1.4f;
        marker.height = 1.4f;
        marker.renderOrder = 2;
        scene.images.push_back(marker);
    }
    // The dynamic target collides with nothing: it has no fixtures at all. The demo moves it.
    b2BodyDef bd;
    bd.position.Set(0.0f, 25.0f);
    b2Body* dynamicTarget = world.CreateBody(&bd);
    scene.bodyNames.push_back({dynamicTarget, "dynamicTarget"});
    ImagePlacement marker;
    marker.name = "background";
    marker.file = "dynamic_target.bmp";
    marker.body = dynamicTarget;
    marker.width = 1.2f;
    marker.height = 1.2f;
    marker.renderOrder = 2;
    scene.images.push_back(marker);
}

void AddLooseBodies(SkyrigScene& scene, b2World& world) {
    // A pyramid of crates on the left and a few balls on the right, to drag and to bomb.
    const int rows = 4;
    for (int row = 0; row < rows; ++row) {
        for (int i = 0; i < rows - row; ++i) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.position.Set(-16.5f + 1.05f * i + 0.525f * row, 0.5f + 1.0f * row);
            b2Body* crate = world.CreateBody(&bd);
            scene.bodyNames.push_back({crate, "crate"});
            AddBox(crate, 0.5f, 0.5f, b2Vec2(0.0f, 0.0f), 1.0f, 0.6f);
            ImagePlacement image;
            image.name = "background";
            image.file = "crate.bmp";
            image.body = crate;
            image.width = 1.0f;
            image.height = 1.0f;
            image.renderOrder = 3;
            scene.images.push_back(image);
        }
    }
    const char* ballFiles[3] = {"ball_red.bmp", "ball_blue.bmp", "ball_yellow.bmp"};
    for (int i = 0; i < 5; ++i) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(10.0f + 1.6f * i, 0.5f + 0.6f * static_cast<float>(i % 2));
        b2Body* ball = world.CreateBody(&bd);
        scene.bodyNames.push_back({ball, "ball"});
        b2CircleShape shape;
        shape.m_radius = 0.5f;
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = 0.8f;
        fd.friction = 0.4f;
        fd.restitution = 0.5f;
        ball->CreateFixture(&fd);
        ImagePlacement image;
        image.name = "background";
        image.file = ballFiles[i % 3];
        image.body = ball;
        image.width = 1.0f;
        image.height = 1.0f;
        image.renderOrder = 3;
        scene.images.push_back(image);
    }
}

// An iron ball on a chain from the ceiling, on the right: something to swing and to bomb.
void AddHangingBall(SkyrigScene& scene, b2World& world, b2Body* ground) {
    const b2Vec2 pivot(15.5f, k_arenaTop);
    const float length = 9.0f;
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position = pivot - b2Vec2(0.0f, length);
    b2Body* ball = world.CreateBody(&bd);
    scene.bodyNames.push_back({ball, "hangingBall"});
    b2CircleShape shape;
    shape.m_radius = 0.5f;
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 2.0f;
    fd.friction = 0.4f;
    ball->CreateFixture(&fd);

    b2RevoluteJointDef jd;
    jd.Initialize(ground, ball, pivot);
    world.CreateJoint(&jd);

    // The chain is drawn with the ball, from its top up to the pivot.
    ImagePlacement chain;
    chain.name = "background";
    chain.file = "chain.bmp";
    chain.body = ball;
    chain.center.Set(0.0f, length / 2);
    chain.width = 0.18f;
    chain.height = length;
    chain.renderOrder = 3;
    scene.images.push_back(chain);
    ImagePlacement image;
    image.name = "background";
    image.file = "iron_ball.bmp";
    image.body = ball;
    image.width = 1.0f;
    image.height = 1.0f;
    image.renderOrder = 3;
    scene.images.push_back(image);
}

}  // namespace

SkyrigScene BuildSkyrigScene() {
    SkyrigScene scene;
    scene.world = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
    b2World& world = *scene.world;

    b2Body* ground = AddArena(scene, world);
    // The sky comes first: it is drawn behind everything else. It hangs on the ground body so
    // that shifting the world's origin moves it with the rest of the scene.
    ImagePlacement sky;
    sky.name = "background";
    sky.file = "sky.bmp";
    sky.body = ground;
    sky.center.Set(0.0f, 20.0f);
    sky.width = 56.0f;
    sky.height = 52.0f;
    scene.images.push_back(sky);
    AddArenaImages(scene, ground);
    AddTargets(scene, world);
    AddLooseBodies(scene, world);
    AddHangingBall(scene, world, ground);
    scene.platform = AddPlatform(scene, world);
    AddPlatformImages(scene, scene.platform);
    return scene;
}
