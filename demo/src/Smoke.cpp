#include "Smoke.h"

#include <GL/gl.h>

#include <cstdlib>

#include "FlightController.h"
#include "Tuning.h"
#include "WorldsnapImage_OpenGL.h"

namespace {

constexpr float k_exhaustSpeedPerImpulse = 128.0f;
// Below half a step of an 8-bit channel a drawn alpha rounds to 0.
constexpr float k_invisibleLife = 0.5f / 255.0f;

// Velocity of the platform's material point at world point q.
b2Vec2 PointVelocity(const b2Body& body, const b2Vec2& q) {
    const b2Vec2 v = body.GetLinearVelocity();
    const float omega = body.GetAngularVelocity();
    const b2Vec2 cm = body.GetWorldCenter();
    return b2Vec2(v.x - omega * (q.y - cm.y), v.y + omega * (q.x - cm.x));
}

// Jitter of a position or velocity: the y value is drawn before the x value.
b2Vec2 Jitter(float amount) {
    const float y = SmokeRandom();
    const float x = SmokeRandom();
    return b2Vec2(x * amount, y * amount);
}

}  // namespace

float SmokeRandom() {
    return 2.0f * (static_cast<float>(rand() & 32767) / 32767.0f) - 1.0f;
}

float ParticleDrawScale(const Particle& particle) {
    return ((1.0f - particle.life) * 1.25f + 0.1f) * particle.size;
}

void AdvanceParticle(Particle& particle, float dt) {
    particle.life *= k_particleLifeDecay;
    if (particle.life < 0.0f) particle.life = 0.0f;
    particle.position += dt * particle.velocity;
    particle.velocity *= k_particleVelocityDecay;
}

void Smoke::Emit(const Particle& particle) {
    m_particles[m_next] = particle;
    m_next = (m_next + 1) % k_capacity;
}

void Smoke::EmitDirectional(const b2Body& body, const b2Vec2& localPoint, const b2Vec2& direction,
                            float power) {
    const b2Vec2 q = b2Mul(body.GetTransform(), localPoint);
    Particle particle;
    particle.size = 1.0f;
    particle.life = 1.0f;
    particle.position = q + 0.2f * direction + Jitter(0.025f);
    particle.velocity = b2Dot(PointVelocity(body, q), direction) * direction +
                        (k_exhaustSpeedPerImpulse * power) * direction + Jitter(0.2f);
    Emit(particle);
}

void Smoke::EmitFromJets(const b2Body& platform, const JetPowers& powers) {
    const b2Transform xf = platform.GetTransform();
    if (powers.rotary != 0.0f) {
        const float r = powers.rotary;
        const b2Vec2 q = b2Mul(xf, k_rotaryJetPoint);
        Particle particle;
        particle.size = 0.25f;
        particle.life = 1.0f;
        particle.position = q + b2Mul(xf.q, b2Vec2(0.075f * r, -0.0244f)) + Jitter(0.00625f);
        particle.velocity = PointVelocity(platform, q) +
                            (-k_exhaustSpeedPerImpulse * r) * b2Mul(xf.q, b2Vec2(1, 0)) +
                            Jitter(0.05f);
        Emit(particle);
    }
    if (powers.directionalA > 0.0f)
        EmitDirectional(platform, k_jetAPoint, JetADirection(xf.q), powers.directionalA);
    if (powers.directionalB > 0.0f)
        EmitDirectional(platform, k_jetBPoint, JetBDirection(xf.q), powers.directionalB);
}

void Smoke::DrawAndAdvance(WorldsnapImage_OpenGL& smokeImage, float hz, bool running) {
    // The panel keeps hz within 5 ... 200; a rate of 0 or less must not move particles to
    // infinity.
    const float dt = hz > 0.0f ? 1.0f / hz : 0.0f;
    ImageBatch batch;
    for (Particle& particle : m_particles) {
        // A record whose alpha an 8-bit colour stores as 0 changes no pixel: most of the ring
        // has faded that far, and the software renderer pays for every square it blends.
        if (particle.life >= k_invisibleLife) {
            const float colour[4] = {1.0f, 1.0f, 1.0f, particle.life};
            batch.AddPlaced(smokeImage, colour, particle.position, ParticleDrawScale(particle));
        }
        if (running) AdvanceParticle(particle, dt);
    }
    batch.Draw();
}
