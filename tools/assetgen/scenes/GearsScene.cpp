// "gears.json": gear joints and a pulley. A big gear with a weight on its rim swings like a
// pendulum; a gear joint turns a smaller gear with it (two revolute joints), and a second gear
// joint moves a rack up and down (a revolute and a prismatic joint). Beside it a pulley lift: a
// loaded platform goes down and raises the other.

#include "SampleScene.h"

namespace {

constexpr float k_floor = 2.0f;
constexpr float k_wallX = 19.0f;
// Gears and rack never collide with each other: they mesh through the gear joints.
constexpr int16 k_gearGroup = -1;

void AddRoom(SampleScene& scene) {
    AddBox(scene.ground, k_wallX + 1.0f, 4.0f, b2Vec2(0.0f, k_floor - 4.0f), 0.0f, 0.6f);
    AddBox(scene.ground, 0.5f, 20.0f, b2Vec2(-k_wallX - 0.5f, 20.0f), 0.0f, 0.6f);
    AddBox(scene.ground, 0.5f, 20.0f, b2Vec2(k_wallX + 0.5f, 20.0f), 0.0f, 0.6f);
    AddGroundPictures(scene, scene.ground, {{-k_wallX - 2, k_floor}, {k_wallX + 2, k_floor}},
                      -6.0f);
    AddWallPictures(scene, k_wallX, k_floor, 40.0f);
}

b2Body* AddGear(SampleScene& scene, const b2Vec2& position, float radius, const char* name) {
    b2Body* gear = scene.AddBody(b2_dynamicBody, position, name);
    b2Fixture* disc = AddCircle(gear, radius, b2Vec2(0.0f, 0.0f), 1.0f, 0.3f);
    b2Filter filter;
    filter.groupIndex = k_gearGroup;
    disc->SetFilterData(filter);
    // The teeth stand a little outside the disc that carries them.
    scene.AddPicture(gear, "gear.bmp", b2Vec2(0.0f, 0.0f), 2.2f * radius, 2.2f * radius,
                     k_orderBody);
    scene.AddPicture(scene.ground, "axle.bmp", position, 0.6f, 0.6f, k_orderFront);
    return gear;
}

b2Joint* AddAxle(SampleScene& scene, b2Body* gear, const char* name) {
    b2RevoluteJointDef jd;
    jd.Initialize(scene.ground, gear, gear->GetPosition());
    return scene.AddJoint(jd, name);
}

void AddGearTrain(SampleScene& scene) {
    const float bigRadius = 3.0f, smallRadius = 1.5f;
    const b2Vec2 bigCentre(-10.0f, 20.0f);
    const b2Vec2 smallCentre = bigCentre + b2Vec2(bigRadius + smallRadius, 0.0f);

    b2Body* big = AddGear(scene, bigCentre, bigRadius, "big gear");
    // A heavy weight near the rim, started 45 degrees out: the gear swings to and fro, and the
    // rack's travel stays inside its limits.
    const b2Vec2 weightAt(-2.0f, 0.0f);
    b2Fixture* weight = AddCircle(big, 0.6f, weightAt, 8.0f, 0.3f);
    b2Filter filter;
    filter.groupIndex = k_gearGroup;
    weight->SetFilterData(filter);
    scene.AddPicture(big, "iron_ball.bmp", weightAt, 1.2f, 1.2f, k_orderFront);
    big->SetTransform(bigCentre, 0.25f * k_pi);
    big->SetAngularDamping(0.05f);
    b2Body* small = AddGear(scene, smallCentre, smallRadius, "small gear");
    b2Joint* bigAxle = AddAxle(scene, big, "big axle");
    b2Joint* smallAxle = AddAxle(scene, small, "small axle");

    // A vertical rack meshing with the small gear's right side.
    const float rackHalfLength = 3.0f;
    b2Body* rack =
        scene.AddBody(b2_dynamicBody, smallCentre + b2Vec2(smallRadius + 0.2f, 0.0f), "rack");
    b2Fixture* bar = AddBox(rack, 0.2f, rackHalfLength, b2Vec2(0.0f, 0.0f), 0.5f, 0.3f);
    bar->SetFilterData(filter);
    scene.AddPicture(rack, "rack.bmp", b2Vec2(0.0f, 0.0f), 0.4f, 2 * rackHalfLength, k_orderBody);
    b2PrismaticJointDef slide;
    slide.Initialize(scene.ground, rack, rack->GetPosition(), b2Vec2(0.0f, 1.0f));
    slide.enableLimit = true;
    slide.lowerTranslation = -4.0f;
    slide.upperTranslation = 4.0f;
    b2Joint* rackSlide = scene.AddJoint(slide, "rack slide");

    // Meshing gears turn opposite ways, their angles in the inverse ratio of their radii:
    // angle1 + ratio * angle2 stays constant.
    b2GearJointDef pair;
    pair.bodyA = big;
    pair.bodyB = small;
    pair.joint1 = bigAxle;
    pair.joint2 = smallAxle;
    pair.ratio = smallRadius / bigRadius;
    scene.AddJoint(pair, "gear pair");

    // The gear's right side rises as it turns counter-clockwise, and the rack with it.
    b2GearJointDef rackAndPinion;
    rackAndPinion.bodyA = small;
    rackAndPinion.bodyB = rack;
    rackAndPinion.joint1 = smallAxle;
    rackAndPinion.joint2 = rackSlide;
    rackAndPinion.ratio = -1.0f / smallRadius;
    scene.AddJoint(rackAndPinion, "rack and pinion");
}

b2Body* AddLiftPlatform(SampleScene& scene, const b2Vec2& position) {
    b2Body* platform = scene.AddBody(b2_dynamicBody, position, "lift platform");
    platform->SetFixedRotation(true);
    AddBox(platform, 1.2f, 0.2f, b2Vec2(0.0f, 0.0f), 1.0f, 0.8f);
    scene.AddPicture(platform, "plank.bmp", b2Vec2(0.0f, 0.0f), 2.4f, 0.4f, k_orderBody);
    return platform;
}

void AddPulleyLift(SampleScene& scene) {
    // The pulleys sit high, in a housing at the top of the view.
    const float anchorY = 42.0f;
    const b2Vec2 groundA(9.5f, anchorY), groundB(12.5f, anchorY);
    b2Body* loaded = AddLiftPlatform(scene, b2Vec2(groundA.x, 10.0f));
    b2Body* other = AddLiftPlatform(scene, b2Vec2(groundB.x, 14.0f));
    AddCrate(scene, b2Vec2(groundA.x, 10.8f), 0.6f, 2.0f);

    b2PulleyJointDef jd;
    jd.Initialize(loaded, other, groundA, groundB, loaded->GetPosition(), other->GetPosition(),
                  1.0f);
    scene.AddJoint(jd, "lift rope");

    // Ropes drawn from each platform up into the housing, long enough to stay hidden behind
    // it however far the platforms move.
    for (b2Body* platform : {loaded, other}) {
        const float length = anchorY + 10.0f - platform->GetPosition().y;
        scene.AddPicture(platform, "cord.bmp", b2Vec2(0.0f, 0.5f * length), 0.12f, length,
                         k_orderBehind);
    }
    scene.AddPicture(scene.ground, "housing.bmp", b2Vec2(11.0f, anchorY + 2.5f), 4.6f, 6.0f,
                     k_orderFront);
    scene.AddPicture(scene.ground, "gear.bmp", groundA, 1.2f, 1.2f, k_orderFront + 0.5f);
    scene.AddPicture(scene.ground, "gear.bmp", groundB, 1.2f, 1.2f, k_orderFront + 0.5f);
}

}  // namespace

SampleScene BuildGearsScene() {
    SampleScene scene = StartSampleScene("gears.json");
    AddRoom(scene);
    AddGearTrain(scene);
    AddPulleyLift(scene);
    return scene;
}
