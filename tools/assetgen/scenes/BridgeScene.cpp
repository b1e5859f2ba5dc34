// "bridge.json": a bridge of planks on revolute joints over a gap between two cliffs, with
// crates and balls dropping onto it. The ground is one open chain: walls, cliffs and the pit.

#include "SampleScene.h"

namespace {

constexpr float k_cliffTop = 12.0f;
constexpr float k_gapHalfWidth = 7.0f;
constexpr float k_pitFloor = 2.0f;
constexpr float k_wallX = 19.0f;
constexpr float k_wallTop = 40.0f;
constexpr int k_plankCount = 10;

void AddTerrain(SampleScene& scene) {
    // Listed right to left, so that the chain's solid side (the right-hand side looking along
    // it) faces up on the cliff tops and the pit floor and inwards on the walls.
    const std::vector<b2Vec2> points = {
        {k_wallX, k_wallTop},         {k_wallX, k_cliffTop},         {k_gapHalfWidth, k_cliffTop},
        {k_gapHalfWidth, k_pitFloor}, {-k_gapHalfWidth, k_pitFloor}, {-k_gapHalfWidth, k_cliffTop},
        {-k_wallX, k_cliffTop},       {-k_wallX, k_wallTop}};
    b2ChainShape chain;
    // The walls' ghost vertices continue them straight up.
    chain.CreateChain(points.data(), static_cast<int32>(points.size()),
                      b2Vec2(k_wallX, k_wallTop + 1.0f), b2Vec2(-k_wallX, k_wallTop + 1.0f));
    b2FixtureDef fd;
    fd.shape = &chain;
    fd.friction = 0.6f;
    scene.ground->CreateFixture(&fd);

    const float bottom = -6.0f;
    AddGroundPictures(scene, scene.ground,
                      {{-k_wallX - 2, k_cliffTop}, {-k_gapHalfWidth, k_cliffTop}}, bottom);
    AddGroundPictures(scene, scene.ground,
                      {{-k_gapHalfWidth, k_pitFloor}, {k_gapHalfWidth, k_pitFloor}}, bottom);
    AddGroundPictures(scene, scene.ground,
                      {{k_gapHalfWidth, k_cliffTop}, {k_wallX + 2, k_cliffTop}}, bottom);
    AddWallPictures(scene, k_wallX, k_cliffTop, k_wallTop);
}

void AddBridge(SampleScene& scene) {
    const float plankHalfLength = k_gapHalfWidth / k_plankCount;
    const float plankHalfThickness = 0.125f;
    b2Body* previous = scene.ground;
    for (int i = 0; i < k_plankCount; ++i) {
        const float left = -k_gapHalfWidth + 2 * plankHalfLength * static_cast<float>(i);
        b2Body* plank =
            scene.AddBody(b2_dynamicBody,
                          b2Vec2(left + plankHalfLength, k_cliffTop - plankHalfThickness), "plank");
        AddBox(plank, plankHalfLength, plankHalfThickness, b2Vec2(0.0f, 0.0f), 2.0f, 0.6f);
        scene.AddPicture(plank, "plank.bmp", b2Vec2(0.0f, 0.0f), 2 * plankHalfLength + 0.06f,
                         2 * plankHalfThickness, k_orderBody);
        b2RevoluteJointDef jd;
        jd.Initialize(previous, plank, b2Vec2(left, k_cliffTop - plankHalfThickness));
        scene.AddJoint(jd, "bridge link");
        previous = plank;
    }
    b2RevoluteJointDef jd;
    jd.Initialize(previous, scene.ground, b2Vec2(k_gapHalfWidth, k_cliffTop - plankHalfThickness));
    scene.AddJoint(jd, "bridge link");
}

}  // namespace

SampleScene BuildBridgeScene() {
    SampleScene scene = StartSampleScene("bridge.json");
    AddTerrain(scene);
    AddBridge(scene);
    for (int i = 0; i < 4; ++i) {
        const float x = -4.5f + 3.0f * static_cast<float>(i);
        AddCrate(scene, b2Vec2(x, 20.0f + 2.5f * static_cast<float>(i % 2)), 0.6f, 1.0f);
    }
    const char* balls[3] = {"ball_red.bmp", "ball_blue.bmp", "ball_yellow.bmp"};
    for (int i = 0; i < 3; ++i) {
        const float x = -3.0f + 3.0f * static_cast<float>(i);
        AddBall(scene, b2Vec2(x, 27.0f + 1.5f * static_cast<float>(i)), 0.5f, balls[i], 1.0f, 0.4f);
    }
    // Something waiting on each cliff, to push off into the pit.
    AddCrate(scene, b2Vec2(-12.0f, k_cliffTop + 0.8f), 0.8f, 0.5f);
    AddBall(scene, b2Vec2(12.0f, k_cliffTop + 0.7f), 0.7f, "ball_red.bmp", 1.0f, 0.2f);
    return scene;
}
