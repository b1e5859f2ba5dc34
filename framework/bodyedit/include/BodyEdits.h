#pragma once

// Changes to a running world made from the Body window: each one takes effect at once and keeps
// to what the physics library accepts. The library is built with its assertions on and aborts
// on values it refuses, so every change is checked here first; a refused change leaves the world
// as it was and says why. No window and no GL.

#include <box2d/box2d.h>

#include <string>

#include "SceneLimits.h"

namespace bodyedit {

// The scene reader's bounds, kept by edits too: coordinates and lengths (m), and speeds (m/s,
// rad/s). Gravity, its scale and damping keep to the speed bound as well.
using worldsnap::kMaxCoordinate;
using worldsnap::kMaxSpeed;

// Each returns an empty string when the change was made, else the reason it was refused.

std::string SetPosition(b2Body* body, const b2Vec2& position);
std::string SetAngle(b2Body* body, float angle);
std::string SetLinearVelocity(b2Body* body, const b2Vec2& velocity);
std::string SetAngularVelocity(b2Body* body, float omega);
std::string SetLinearDamping(b2Body* body, float damping);
std::string SetAngularDamping(b2Body* body, float damping);
std::string SetGravityScale(b2Body* body, float scale);
// A type whose mass the library could not compute is refused, as is taking a geared body out
// of the dynamic type (a gear reads both geared bodies as moving ones).
std::string SetType(b2Body* body, b2BodyType type);
std::string SetFixedRotation(b2Body* body, bool fixed);
std::string SetAwake(b2Body* body, bool awake);
std::string SetSleepingAllowed(b2Body* body, bool allowed);
std::string SetBullet(b2Body* body, bool bullet);
// A body a gear hangs on cannot be made inactive: the gear would read a body outside the step.
std::string SetActive(b2Body* body, bool active);

// The body's mass and inertia follow a density change.
std::string SetDensity(b2Fixture* fixture, float density);
// Friction and restitution reach the fixture's existing contacts too.
std::string SetFriction(b2Fixture* fixture, float friction);
std::string SetRestitution(b2Fixture* fixture, float restitution);
std::string SetSensor(b2Fixture* fixture, bool sensor);
std::string SetFilter(b2Fixture* fixture, const b2Filter& filter);

// Every body wakes, so that sleeping ones feel the new gravity.
std::string SetGravity(b2World* world, const b2Vec2& gravity);

// Joints with a motor (revolute, prismatic, wheel) and limits (revolute, prismatic). `maxForce`
// is the torque of a revolute or wheel joint's motor and the force of a prismatic one's. A joint
// of another type refuses.
bool HasMotor(const b2Joint* joint);
bool HasLimits(const b2Joint* joint);
std::string EnableMotor(b2Joint* joint, bool on);
std::string SetMotorSpeed(b2Joint* joint, float speed);
std::string SetMaxMotorForce(b2Joint* joint, float maxForce);
std::string EnableLimit(b2Joint* joint, bool on);
// Angles (revolute, any finite) or translations (prismatic, within the coordinate bound), the
// lower not above the upper.
std::string SetLimits(b2Joint* joint, float lower, float upper);

// What a joint with a motor or limits holds, read through the same types.
struct JointDrive {
    bool motor = false;
    float speed = 0.0f;
    float maxForce = 0.0f;
    bool limit = false;
    float lower = 0.0f;
    float upper = 0.0f;
};
JointDrive ReadDrive(const b2Joint* joint);

}  // namespace bodyedit
