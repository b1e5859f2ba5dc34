#pragma once

// Tuning of the demo's flight controller and smoke: fixed at build time.

constexpr float k_particleVelocityDecay = 0.97f;  // smoke speed factor per running step
constexpr float k_particleLifeDecay = 0.94f;      // smoke life factor per running step
constexpr float k_maxDiff = 0.0725f;              // largest difference of the directional powers
constexpr float k_lookAheadDirectional = 1.1f;    // seconds the directional controller looks ahead
constexpr float k_lookAheadRotary = 0.4f;         // seconds the rotary controller looks ahead
constexpr float k_maxDirectionalPower = 0.15f;    // largest impulse of one directional jet a step
constexpr float k_minDirectionalPower = 0.005f;   // directional impulses below this do not fire
