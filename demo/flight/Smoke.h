#pragma once

// Smoke of the platform's jets: every running step each firing jet emits one particle into a
// fixed ring of 512 records; every step all records are drawn as textured squares that grow and
// fade as their life decays.

#include <box2d/box2d.h>

#include <array>

#include "SkyrigPlatform.h"

class WorldsnapImage_OpenGL;

// One smoke particle: a textured square that grows and fades as its life decays.
struct Particle {
    float size;  // 1 for directional-jet smoke, 0.25 for rotary-jet smoke
    b2Vec2 position;
    b2Vec2 velocity;  // world units per second
    float life;       // 1 at birth, decaying towards 0; also the drawn alpha
};

// Uniform value in [-1, 1] from the process-wide rand(), which the bombs also draw from.
float SmokeRandom();

// Side of the drawn square: born at 0.1 x size, growing towards 1.35 x size.
float ParticleDrawScale(const Particle& particle);

// One running step of a particle: life decays, the position moves with the velocity before its
// decay, then the velocity decays.
void AdvanceParticle(Particle& particle, float dt);

// The ring of particles of one demo. It starts with every record dead (life 0) and is never
// allocated again: an emission overwrites the oldest record.
class Smoke {
public:
    static constexpr int k_capacity = 512;
    using Ring = std::array<Particle, k_capacity>;

    // Writes one record at the next index and advances the ring.
    void Emit(const Particle& particle);

    // Emits rotary, then jet A, then jet B smoke for the jets that fire, from the platform's
    // state after the physics step.
    void EmitFromJets(const b2Body& platform, const JetPowers& powers);

    // Draws every record with the smoke picture (skipping those faded beyond what an 8-bit
    // colour shows) and, when running, advances every record by 1 / hz.
    void DrawAndAdvance(WorldsnapImage_OpenGL& smokeImage, float hz, bool running);

    Ring& Particles() { return m_particles; }
    const Ring& Particles() const { return m_particles; }
    // Record the next emission overwrites.
    int NextIndex() const { return m_next; }

private:
    void EmitDirectional(const b2Body& body, const b2Vec2& localPoint, const b2Vec2& direction,
                         float power);

    Ring m_particles{};
    int m_next = 0;
};
