#pragma once

// Process-wide state of the Skyrig demo. These outlive any one SkyrigPlatform: the target mode
// chosen with "a" survives a restart, and the smoke pool is a fixed ring that is never allocated.

#include <box2d/box2d.h>

// Tuning values. Plain variables that nothing changes at run time.
extern float particleVelocityDecay;  // smoke speed factor per running step
extern float particleLifeDecay;      // smoke life factor per running step
extern float maxDiff;                // largest difference between the two directional powers
extern float lookAheadDirectional;   // seconds the directional controller looks ahead
extern float lookAheadRotary;        // seconds the rotary controller looks ahead
extern float m_maxDirectionalPower;  // largest impulse of one directional jet per step
extern float m_minDirectionalPower;  // directional impulses below this are not fired

// One smoke particle: a textured square that grows and fades as its life decays.
struct Particle {
    float size;  // 1 for directional-jet smoke, 0.25 for rotary-jet smoke
    b2Vec2 position;
    b2Vec2 velocity;  // world units per second
    float life;       // 1 at birth, decaying towards 0; also the drawn alpha
};

constexpr int k_particleCount = 512;

extern Particle particles[k_particleCount];
// Record the next emission overwrites: the oldest emission is replaced first.
extern int nextParticleInd;

// Target mode: 0 none, 1 cycle through static targets, 2 dynamic target. Changed only by the
// demo's "a" key.
extern int targetType;
