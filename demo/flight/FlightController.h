#pragma once

// The platform's jet controller: every running step it chooses the rotary command and the two
// directional powers from a look-ahead of the platform's motion, and applies them as impulses.

#include <box2d/box2d.h>

#include "SkyrigPlatform.h"

// What the controller reads of the platform body at the moment it runs.
struct PlatformState {
    b2Vec2 position;  // body origin, not the centre of mass
    float angle;
    b2Rot rotation;  // sine and cosine held in the body's transform
    b2Vec2 velocity;
    float angularVelocity;
};

// Jet geometry in the platform's local frame (+y up).
constexpr float k_rotaryImpulse = 0.033f;
constexpr float k_spinLimit = 5.0f;
const b2Vec2 k_rotaryJetPoint(0.0f, -0.5f);
const b2Vec2 k_jetAPoint(-0.5f, -0.5f);
const b2Vec2 k_jetBPoint(0.5f, -0.5f);

PlatformState ReadPlatformState(const b2Body& body);

// u divided by its length, or u unchanged when it is shorter than the float epsilon.
b2Vec2 Normalise(const b2Vec2& u);
// Exhaust directions of the directional jets in world axes.
b2Vec2 JetADirection(const b2Rot& rotation);
b2Vec2 JetBDirection(const b2Rot& rotation);

// Rotary command: brakes a spin beyond the limit, otherwise steers the up axis at a far point
// above the scene, with a dead band of one degree.
float RotaryCommand(const PlatformState& state);

// Directional powers towards the target point (the platform's own position holds it in place).
// Both are 0 while the platform is upside down.
void DirectionalPowers(const PlatformState& state, const b2Vec2& target, float* powerA,
                       float* powerB);

JetPowers ComputeJetPowers(const PlatformState& state, const b2Vec2& target);

// Applies the three impulses to a dynamic body, with the transform read before the first.
// Other body types are left alone.
void ApplyJetImpulses(b2Body* body, const JetPowers& powers);
