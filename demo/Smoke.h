#pragma once

// Smoke of the platform's jets: every running step each firing jet emits one particle into the
// process-wide ring of 512 records; every step all records are drawn as textured squares that
// grow and fade as their life decays.

#include <box2d/box2d.h>

#include "FlightController.h"
#include "SkyrigState.h"

class WorldsnapImage_OpenGL;

// Uniform value in [-1, 1] from the process-wide rand(), which the bombs also draw from.
float SmokeRandom();

// Writes one record at nextParticleInd and advances the ring.
void EmitParticle(const Particle& particle);

// Emits rotary, then jet A, then jet B smoke for the jets that fire, from the platform's state
// after the physics step.
void EmitSmoke(const b2Body& platform, const JetPowers& powers);

// Side of the drawn square: born at 0.1 x size, growing towards 1.35 x size.
float ParticleDrawScale(const Particle& particle);

// One running step of a particle: life decays, the position moves with the velocity before its
// decay, then the velocity decays.
void AdvanceParticle(Particle& particle, float dt);

// Draws every record with the smoke picture (skipping those faded beyond what an 8-bit colour
// shows) and, when running, advances every record by 1 / hz.
void DrawAndAdvanceSmoke(WorldsnapImage_OpenGL& smokeImage, float hz, bool running);
