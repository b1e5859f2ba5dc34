/*
 * Builds the sample scenes that the asset generator writes out. A SampleScene owns a Box2D world
 * and its static ground body, and it keeps three parallel records: names for bodies, names for
 * joints, and picture placements tied to bodies. StartSampleScene must run first, because it
 * creates the world and ground that every later helper goes through. The free helpers build common
 * pieces on a body: fixtures, crates, balls, ground strips and wall beams. BuildSampleScenes
 * collects the five finished scenes.
 */
#include "SampleScene.h"

#include <cmath>

// Needs world, so only after StartSampleScene. Names are not unique: every crate is "crate", and
// each call adds its own entry.
b2Body* SampleScene::AddBody(b2BodyType type, const b2Vec2& position, const char* name) {
    b2BodyDef bd;
    bd.type = type;
    bd.position = position;
    b2Body* body = world->CreateBody(&bd);
    bodyNames.push_back({body, name});
    return body;
}

// CreateJoint reads def.type, so callers pass a concrete def such as b2WheelJointDef. The returned
// joint is what gear joints take as joint1 and joint2.
b2Joint* SampleScene::AddJoint(const b2JointDef& def, const char* name) {
    b2Joint* joint = world->CreateJoint(&def);
    jointNames.push_back({joint, name});
    return joint;
}

void SampleScene::AddPicture(b2Body* body, const char* file, const b2Vec2& center, float width,
                             float height, float renderOrder, float angle) {
    ImagePlacement image;
    // The picture's name is its file's stem: "crate.bmp" gives "crate".
    const std::string stem(file);
    // With no dot, rfind gives npos and substr keeps the whole name.
    image.name = stem.substr(0, stem.rfind('.'));
    image.file = file;
    image.body = body;
    image.center = center;
    image.angle = angle;
    image.width = width;
    image.height = height;
    image.renderOrder = renderOrder;
    images.push_back(image);
}

SampleScene StartSampleScene(const char* file) {
    SampleScene scene;
    scene.file = file;
    scene.world = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
    // The ground body is the first named body and is always static at the origin; scenes hang
    // fixed shapes and most pictures on it.
    scene.ground = scene.AddBody(b2_staticBody, b2Vec2(0.0f, 0.0f), "ground");
    // Wider than the view beside the panel, so that no edge shows in a wider window either.
    scene.AddPicture(scene.ground, "backdrop.bmp", b2Vec2(0.0f, 20.0f), 64.0f, 52.0f,
                     k_orderBackdrop);
    return scene;
}

b2Fixture* AddBox(b2Body* body, float halfWidth, float halfHeight, const b2Vec2& center,
                  float density, float friction, float restitution) {
    b2PolygonShape shape;
    // Angle 0 keeps the box axis-aligned in body space, offset by center.
    shape.SetAsBox(halfWidth, halfHeight, center, 0.0f);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = density;
    fd.friction = friction;
    fd.restitution = restitution;
    return body->CreateFixture(&fd);
}

b2Fixture* AddCircle(b2Body* body, float radius, const b2Vec2& center, float density,
                     float friction, float restitution) {
    b2CircleShape shape;
    shape.m_radius = radius;
    shape.m_p = center;
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = density;
    fd.friction = friction;
    fd.restitution = restitution;
    return body->CreateFixture(&fd);
}

void AddGroundPictures(SampleScene& scene, b2Body* body, const std::vector<b2Vec2>& surface,
                       float bottom) {
    const float strip = 1.5f;
    // Written as i + 1 < size so that an empty surface cannot wrap the unsigned index; with one
    // point there are no segments.
    for (size_t i = 0; i + 1 < surface.size(); ++i) {
        const b2Vec2 a = surface[i];
        const b2Vec2 b = surface[i + 1];
        const b2Vec2 along = b - a;
        const float length = along.Length();
        // Vertical steps (cliff faces) are shown by the soil beside them.
        if (std::fabs(along.x) < 0.01f) continue;
        // This is the unit left normal: along (4, 0) gives up (0, 1). The strip is centred half
        // its height below the segment, so its top edge lies on the surface.
        const b2Vec2 up(-along.y / length, along.x / length);
        // A little longer than the segment, so that neighbouring strips overlap at the joins.
        scene.AddPicture(body, "ground.bmp", 0.5f * (a + b) - 0.5f * strip * up, length + 0.3f,
                         strip, k_orderGround + 0.5f, Atan2Of(along.y, along.x));
        // Soil in columns narrow enough that the surface rises at most one unit across each,
        // so that the strip covers the step between a column's top and the surface.
        const float slope = std::fabs(along.y / along.x);
        // This equals ceil(max(|dy|, 0.5 |dx|)). For the segment from (-16, 13.5) to (-13, 11),
        // ceil(max(2.5, 1.5)) = 3 columns. A flat segment 4 wide gives 2.
        const int columns =
            static_cast<int>(std::ceil(std::fabs(along.x) * std::fmax(slope, 0.5f)));
        for (int c = 0; c < columns; ++c) {
            const b2Vec2 from = a + (static_cast<float>(c) / columns) * along;
            const b2Vec2 to = a + (static_cast<float>(c + 1) / columns) * along;
            // Columns whose top falls at or below bottom would have no height, so they are
            // skipped.
            const float top = std::fmin(from.y, to.y) - 0.5f * strip;
            if (top > bottom)
                scene.AddPicture(body, "earth.bmp",
                                 b2Vec2(0.5f * (from.x + to.x), 0.5f * (top + bottom)),
                                 to.x - from.x + 0.1f, top - bottom + 0.1f, k_orderGround);
        }
    }
}

void AddWallPictures(SampleScene& scene, float x, float bottom, float top) {
    // A quarter turn stands each beam upright, with its width as the wall's height; ±(x + 0.2)
    // places each beam just outside its wall.
    for (float side : {-1.0f, 1.0f})
        scene.AddPicture(scene.ground, "beam.bmp", b2Vec2(side * (x + 0.2f), 0.5f * (bottom + top)),
                         top - bottom, 0.4f, k_orderGround, 0.5f * k_pi);
}

b2Body* AddCrate(SampleScene& scene, const b2Vec2& position, float halfSize, float density) {
    b2Body* crate = scene.AddBody(b2_dynamicBody, position, "crate");
    AddBox(crate, halfSize, halfSize, b2Vec2(0.0f, 0.0f), density, 0.6f);
    scene.AddPicture(crate, "crate.bmp", b2Vec2(0.0f, 0.0f), 2 * halfSize, 2 * halfSize,
                     k_orderBody);
    return crate;
}

b2Body* AddBall(SampleScene& scene, const b2Vec2& position, float radius, const char* file,
                float density, float restitution, const char* name) {
    // Every ball gets friction 0.4; only density and restitution vary per call.
    b2Body* ball = scene.AddBody(b2_dynamicBody, position, name);
    AddCircle(ball, radius, b2Vec2(0.0f, 0.0f), density, 0.4f, restitution);
    scene.AddPicture(ball, file, b2Vec2(0.0f, 0.0f), 2 * radius, 2 * radius, k_orderBody);
    return ball;
}

// The vector keeps this order: bridge, buggy, pendulums, gears, tower.
std::vector<SampleScene> BuildSampleScenes() {
    std::vector<SampleScene> scenes;
    scenes.push_back(BuildBridgeScene());
    scenes.push_back(BuildBuggyScene());
    scenes.push_back(BuildPendulumScene());
    scenes.push_back(BuildGearsScene());
    scenes.push_back(BuildTowerScene());
    return scenes;
}

// These helpers compute in double and narrow the result to float.
float SinOf(float angle) {
    return static_cast<float>(std::sin(static_cast<double>(angle)));
}

float CosOf(float angle) {
    return static_cast<float>(std::cos(static_cast<double>(angle)));
}

float Atan2Of(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
