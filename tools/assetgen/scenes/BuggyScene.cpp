// "buggy.json": a buggy on two sprung wheel joints, its rear wheel driven by the joint's motor,
// over hilly ground made of one closed loop. The ground rises steeply at both ends, so the buggy
// and the crates it pushes stay in the valley.

#include "SampleScene.h"

namespace {

constexpr float k_bottom = -6.0f;
constexpr float k_wheelRadius = 0.55f;

// The hills from left to right; the steep ends keep everything in.
const std::vector<b2Vec2>& Hills() {
    static const std::vector<b2Vec2> hills = {
        {-19.0f, 24.0f}, {-17.8f, 17.0f}, {-16.0f, 13.5f}, {-13.0f, 11.0f}, {-9.0f, 11.0f},
        {-5.0f, 10.2f},  {-1.0f, 11.5f},  {3.0f, 10.5f},   {7.0f, 11.8f},   {11.0f, 11.0f},
        {15.0f, 13.0f},  {17.5f, 17.0f},  {19.0f, 24.0f}};
    return hills;
}

void AddTerrain(SampleScene& scene) {
    // Counter-clockwise: along the bottom to the right, then back over the hills from right to
    // left. A loop collides on the right-hand side looking along it, which is then the outside:
    // the hill tops are solid from above.
    std::vector<b2Vec2> loop = {{-19.0f, k_bottom}, {19.0f, k_bottom}};
    const std::vector<b2Vec2>& hills = Hills();
    loop.insert(loop.end(), hills.rbegin(), hills.rend() - 1);
    b2ChainShape shape;
    shape.CreateLoop(loop.data(), static_cast<int32>(loop.size()));
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.friction = 0.9f;
    scene.ground->CreateFixture(&fd);
    AddGroundPictures(scene, scene.ground, hills, k_bottom);
}

b2Body* AddWheel(SampleScene& scene, b2Body* chassis, const b2Vec2& position, bool driven,
                 const char* jointName) {
    b2Body* wheel = scene.AddBody(b2_dynamicBody, position, "wheel");
    AddCircle(wheel, k_wheelRadius, b2Vec2(0.0f, 0.0f), 1.0f, 0.9f);
    scene.AddPicture(wheel, "wheel.bmp", b2Vec2(0.0f, 0.0f), 2 * k_wheelRadius, 2 * k_wheelRadius,
                     k_orderFront);

    b2WheelJointDef jd;
    jd.Initialize(chassis, wheel, position, b2Vec2(0.0f, 1.0f));
    b2LinearStiffness(jd.stiffness, jd.damping, 4.0f, 0.7f, chassis, wheel);
    jd.enableMotor = driven;
    jd.motorSpeed = driven ? -6.0f : 0.0f;  // clockwise: forwards, to the right
    jd.maxMotorTorque = driven ? 14.0f : 0.0f;
    scene.AddJoint(jd, jointName);
    return wheel;
}

void AddBuggy(SampleScene& scene, const b2Vec2& position) {
    b2Body* chassis = scene.AddBody(b2_dynamicBody, position, "chassis");
    const b2Vec2 hull[6] = {{-1.5f, -0.5f}, {1.5f, -0.5f}, {1.5f, 0.0f},
                            {0.1f, 0.9f},   {-1.1f, 0.9f}, {-1.5f, 0.2f}};
    b2PolygonShape shape;
    shape.Set(hull, 6);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 1.0f;
    fd.friction = 0.4f;
    chassis->CreateFixture(&fd);
    scene.AddPicture(chassis, "buggy.bmp", b2Vec2(0.0f, 0.2f), 3.1f, 1.55f, k_orderBody);

    AddWheel(scene, chassis, position + b2Vec2(-1.1f, -0.85f), true, "rear wheel");
    AddWheel(scene, chassis, position + b2Vec2(1.1f, -0.85f), false, "front wheel");
}

}  // namespace

SampleScene BuildBuggyScene() {
    SampleScene scene = StartSampleScene("buggy.json");
    AddTerrain(scene);
    AddBuggy(scene, b2Vec2(-11.0f, 12.6f));
    AddCrate(scene, b2Vec2(-3.0f, 12.0f), 0.5f, 0.5f);
    AddCrate(scene, b2Vec2(5.0f, 13.0f), 0.5f, 0.5f);
    AddCrate(scene, b2Vec2(5.0f, 14.2f), 0.5f, 0.5f);
    AddBall(scene, b2Vec2(1.0f, 14.0f), 0.6f, "ball_yellow.bmp", 0.5f, 0.3f);
    return scene;
}
