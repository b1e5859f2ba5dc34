// "pendulums.json": three ways to hang a weight from a beam (a rigid distance joint, a rope that
// only limits the length, a springy distance joint), a balloon held near a point by a soft mouse
// joint, and edges: a two-sided floor and walls, and a one-sided shelf that a ball thrown from
// below passes through and then lands on.

#include <cfloat>
#include <cmath>
#include <string>

#include "SampleScene.h"

namespace {

constexpr float k_floor = 2.0f;
constexpr float k_wallX = 19.0f;
constexpr float k_wallTop = 40.0f;
constexpr float k_beamY = 32.0f;

void AddEdge(b2Body* body, const b2Vec2& a, const b2Vec2& b) {
    b2EdgeShape edge;
    edge.SetTwoSided(a, b);
    b2FixtureDef fd;
    fd.shape = &edge;
    fd.friction = 0.6f;
    body->CreateFixture(&fd);
}

void AddRoom(SampleScene& scene) {
    AddEdge(scene.ground, b2Vec2(-k_wallX, k_floor), b2Vec2(k_wallX, k_floor));
    AddEdge(scene.ground, b2Vec2(-k_wallX, k_floor), b2Vec2(-k_wallX, k_wallTop));
    AddEdge(scene.ground, b2Vec2(k_wallX, k_floor), b2Vec2(k_wallX, k_wallTop));
    AddGroundPictures(scene, scene.ground, {{-k_wallX - 2, k_floor}, {k_wallX + 2, k_floor}},
                      -6.0f);
    AddWallPictures(scene, k_wallX, k_floor, k_wallTop);
}

// The beam the weights hang from: a static body of its own without fixtures, so that the
// weights, joined to it rather than to the ground, still collide with the floor and walls.
b2Body* AddBeam(SampleScene& scene) {
    b2Body* beam = scene.AddBody(b2_staticBody, b2Vec2(0.0f, k_beamY), "beam");
    scene.AddPicture(beam, "beam.bmp", b2Vec2(0.0f, 0.3f), 30.0f, 0.6f, k_orderBehind);
    return beam;
}

// A one-sided edge: solid from above only. Listed right to left, its normal points up; the
// ghost vertices continue it level at both ends, so a ball rolls smoothly off either end.
void AddShelf(SampleScene& scene) {
    const b2Vec2 right(-12.0f, 14.0f);
    const b2Vec2 left(-k_wallX, 14.0f);
    b2EdgeShape edge;
    edge.SetOneSided(right + b2Vec2(1.0f, 0.0f), right, left, left - b2Vec2(1.0f, 0.0f));
    b2FixtureDef fd;
    fd.shape = &edge;
    fd.friction = 0.6f;
    scene.ground->CreateFixture(&fd);
    scene.AddPicture(scene.ground, "plank.bmp", b2Vec2(-15.5f, 13.85f), 7.0f, 0.3f, k_orderBehind);
    // Thrown up from the floor below: it passes the shelf from underneath and lands on it.
    b2Body* ball = AddBall(scene, b2Vec2(-16.5f, k_floor + 0.5f), 0.5f, "ball_blue.bmp", 1.0f, 0.1f,
                           "thrown ball");
    ball->SetLinearVelocity(b2Vec2(0.6f, 16.0f));
    AddBall(scene, b2Vec2(-13.5f, 14.5f), 0.5f, "ball_yellow.bmp", 1.0f, 0.1f, "shelf ball");
}

// A weight turned so that its local +y points at its pivot, with its cord (or spring) drawn from
// its top towards the pivot, `cordLength` long. Its joint holds it by that top point, so the
// weight keeps hanging from it as it swings.
b2Body* AddWeight(SampleScene& scene, const b2Vec2& position, const b2Vec2& pivot, float radius,
                  float cordLength, const char* name, const char* ballFile, const char* cordFile) {
    b2Body* weight = AddBall(scene, position, radius, ballFile, 2.0f, 0.2f, name);
    // Settles the weight's own turning about the point it hangs from.
    weight->SetAngularDamping(2.0f);
    const b2Vec2 towardsPivot = pivot - position;
    weight->SetTransform(position, Atan2Of(-towardsPivot.x, towardsPivot.y));
    scene.AddPicture(weight, cordFile, b2Vec2(0.0f, radius + 0.5f * cordLength),
                     std::string(cordFile) == "spring.bmp" ? 0.5f : 0.15f, cordLength,
                     k_orderBehind);
    return weight;
}

b2Vec2 Top(b2Body* weight, float radius) {
    return weight->GetWorldPoint(b2Vec2(0.0f, radius));
}

b2Vec2 Hanging(const b2Vec2& pivot, float distance, float degreesOut) {
    const float angle = degreesOut * k_pi / 180.0f;
    return pivot + distance * b2Vec2(SinOf(angle), -CosOf(angle));
}

void AddPendulums(SampleScene& scene, b2Body* beam) {
    // Rigid: a distance joint with no spring keeps its length exactly; started 50 degrees out.
    const b2Vec2 pivotA(-9.0f, k_beamY);
    const float rod = 8.0f, radiusA = 0.7f;
    b2Body* pendulum = AddWeight(scene, Hanging(pivotA, rod + radiusA, 50.0f), pivotA, radiusA, rod,
                                 "pendulum", "ball_red.bmp", "cord.bmp");
    b2DistanceJointDef rigid;
    rigid.Initialize(beam, pendulum, pivotA, Top(pendulum, radiusA));
    scene.AddJoint(rigid, "pendulum rod");

    // Rope: the weight starts with the rope slack, falls until it is taut, then swings.
    const b2Vec2 pivotB(2.0f, k_beamY);
    const float ropeLength = 9.0f, radiusB = 0.6f;
    b2Body* roped = AddWeight(scene, pivotB + b2Vec2(5.0f, -4.0f), pivotB, radiusB, ropeLength,
                              "roped weight", "iron_ball.bmp", "cord.bmp");
    b2DistanceJointDef rope;
    rope.Initialize(beam, roped, pivotB, Top(roped, radiusB));
    rope.length = ropeLength;
    rope.minLength = 0.0f;
    rope.maxLength = ropeLength;
    scene.AddJoint(rope, "rope");

    // Spring: a distance joint with a stiffness bounces its weight about its rest length;
    // started stretched and a little to the side.
    const b2Vec2 pivotC(11.0f, k_beamY);
    const float rest = 6.0f, radiusC = 0.6f;
    b2Body* bouncing = AddWeight(scene, Hanging(pivotC, 8.5f, 10.0f), pivotC, radiusC, 7.0f,
                                 "spring weight", "ball_yellow.bmp", "spring.bmp");
    b2DistanceJointDef spring;
    spring.Initialize(beam, bouncing, pivotC, Top(bouncing, radiusC));
    spring.length = rest;
    spring.minLength = 0.0f;
    spring.maxLength = FLT_MAX;
    b2LinearStiffness(spring.stiffness, spring.damping, 1.2f, 0.05f, beam, bouncing);
    scene.AddJoint(spring, "spring");
}

// A balloon that floats, held near a point above its post by a soft mouse joint.
void AddBalloon(SampleScene& scene) {
    b2Body* post = scene.AddBody(b2_staticBody, b2Vec2(15.5f, k_floor + 1.0f), "post");
    AddBox(post, 0.15f, 1.0f, b2Vec2(0.0f, 0.0f), 0.0f, 0.5f);
    scene.AddPicture(post, "post.bmp", b2Vec2(0.0f, 0.0f), 0.3f, 2.0f, k_orderBody);

    b2Body* balloon = scene.AddBody(b2_dynamicBody, b2Vec2(14.0f, 18.0f), "balloon");
    AddCircle(balloon, 1.0f, b2Vec2(0.0f, 0.0f), 0.2f, 0.3f, 0.3f);
    balloon->SetGravityScale(-0.2f);
    balloon->SetLinearDamping(0.5f);
    scene.AddPicture(balloon, "balloon.bmp", b2Vec2(0.0f, 0.15f), 2.0f, 2.3f, k_orderBody);
    // The string reaches down to the post once the balloon floats above it.
    const float string = 22.0f - 1.0f - (k_floor + 2.0f);
    scene.AddPicture(balloon, "cord.bmp", b2Vec2(0.0f, -1.0f - 0.5f * string), 0.08f, string,
                     k_orderBehind);

    b2MouseJointDef jd;
    jd.bodyA = post;
    jd.bodyB = balloon;
    jd.target = balloon->GetPosition();
    jd.maxForce = 20.0f * balloon->GetMass();
    b2LinearStiffness(jd.stiffness, jd.damping, 0.6f, 0.3f, post, balloon);
    b2MouseJoint* joint = static_cast<b2MouseJoint*>(scene.AddJoint(jd, "balloon string"));
    joint->SetTarget(b2Vec2(15.5f, 22.0f));
}

}  // namespace

SampleScene BuildPendulumScene() {
    SampleScene scene = StartSampleScene("pendulums.json");
    AddRoom(scene);
    AddShelf(scene);
    AddPendulums(scene, AddBeam(scene));
    AddBalloon(scene);
    return scene;
}
