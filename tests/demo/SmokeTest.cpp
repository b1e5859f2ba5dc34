// Smoke rules: emission order and the ring's wrap, the random jitter's order, decay per running
// step and the drawn size.

#include <gtest/gtest.h>

#include <cstdlib>

#include "Flight.h"

namespace {

class SmokeRing : public ::testing::Test {
protected:
    // The platform is a dynamic body at (0, 20) with no fixtures. Its mass of 0.3 and inertia of
    // 0.05 are set directly, about its origin.
    b2World world{b2Vec2(0, -10)};
    b2Body* platform = nullptr;
    Smoke smoke;
    // This member is declared after smoke, so the ring exists before the reference to it is bound.
    Smoke::Ring& particles = smoke.Particles();

    void SetUp() override {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(0, 20);
        platform = world.CreateBody(&bd);
        b2MassData mass{0.3f, b2Vec2(0, 0), 0.05f};
        platform->SetMassData(&mass);
    }
};

TEST_F(SmokeRing, StartsDeadAndEmptyAtIndexZero) {
    EXPECT_EQ(smoke.NextIndex(), 0);
    for (const Particle& particle : particles) {
        ASSERT_EQ(particle.life, 0.0f);
        ASSERT_EQ(particle.size, 0.0f);
    }
}

TEST_F(SmokeRing, AllThreeJetsWriteConsecutiveRecordsRotaryFirstAndWrap) {
    // Filling 510 records moves the next index to 510.
    for (int i = 0; i < 510; ++i) smoke.Emit(Particle{0, b2Vec2(0, 0), b2Vec2(0, 0), 0});
    ASSERT_EQ(smoke.NextIndex(), 510);
    JetPowers powers;
    powers.rotary = 0.033f;
    powers.directionalA = 0.1f;
    powers.directionalB = 0.05f;
    smoke.EmitFromJets(*platform, powers);
    // The emissions go in the order rotary at 510, A at 511, and B wrapping to 0. The next index
    // is then 1, which puts the ring's length at 512.
    EXPECT_EQ(smoke.NextIndex(), 1);
    EXPECT_FLOAT_EQ(particles[510].size, 0.25f);
    EXPECT_FLOAT_EQ(particles[511].size, 1.0f);
    EXPECT_FLOAT_EQ(particles[0].size, 1.0f);
    for (int i : {510, 511, 0}) EXPECT_FLOAT_EQ(particles[i].life, 1.0f);
    // Jet A's smoke leaves to the lower left, jet B's to the lower right, faster for more power.
    EXPECT_LT(particles[511].velocity.x, 0.0f);
    EXPECT_LT(particles[511].velocity.y, 0.0f);
    EXPECT_GT(particles[0].velocity.x, 0.0f);
    // Jet A runs at 0.1 against jet B's 0.05, so jet A's smoke must be the faster.
    EXPECT_GT(particles[511].velocity.Length(), particles[0].velocity.Length());
    EXPECT_EQ(particles[1].life, 0.0f);
}

TEST_F(SmokeRing, JetsThatDoNotFireEmitNothing) {
    // All powers at zero emit no record. Even a small power on B alone emits one.
    smoke.EmitFromJets(*platform, JetPowers{});
    EXPECT_EQ(smoke.NextIndex(), 0);
    JetPowers powers;
    powers.directionalB = 0.01f;
    smoke.EmitFromJets(*platform, powers);
    EXPECT_EQ(smoke.NextIndex(), 1);
    EXPECT_GT(particles[0].position.x, 0.0f);  // from jet B, on the right
}

TEST_F(SmokeRing, NegativeRotaryCommandBlowsTowardsLocalPlusX) {
    platform->SetTransform(b2Vec2(0, 20), 0.5f * b2_pi);  // local +x is world +y
    JetPowers powers;
    powers.rotary = -0.033f;
    smoke.EmitFromJets(*platform, powers);
    ASSERT_EQ(smoke.NextIndex(), 1);
    // The speed is 128 times the rotary power: 128 × 0.033 = 4.224, all along world +y after the
    // quarter turn.
    EXPECT_NEAR(particles[0].velocity.y, 128.0f * 0.033f, 0.06f);
    EXPECT_NEAR(particles[0].velocity.x, 0.0f, 0.06f);
    // Born at the local point (0.075 r, -0.5244), within the jitter.
    EXPECT_NEAR(particles[0].position.x, 0.5244f, 0.007f);
    EXPECT_NEAR(particles[0].position.y, 20.0f + 0.075f * -0.033f, 0.007f);
}

TEST_F(SmokeRing, JitterDrawsPositionYThenXThenVelocityYThenX) {
    // Reseeding before the emission replays the same four draws. The expected values then pin both
    // the order of the draws and their scales: 0.025 for position and 0.2 for velocity.
    srand(12345);
    const float py = SmokeRandom(), px = SmokeRandom(), vy = SmokeRandom(), vx = SmokeRandom();
    srand(12345);
    JetPowers powers;
    powers.directionalA = 0.1f;
    smoke.EmitFromJets(*platform, powers);
    const b2Vec2 dA(-0.70710677f, -0.70710677f);
    // The smoke is born at (-0.5, -0.5) from the platform's centre and 0.2 further along the
    // exhaust. Its speed is 12.8 = 128 × 0.1.
    const b2Vec2 q(-0.5f, 19.5f);
    EXPECT_NEAR(particles[0].position.x, q.x + 0.2f * dA.x + px * 0.025f, 1e-5f);
    EXPECT_NEAR(particles[0].position.y, q.y + 0.2f * dA.y + py * 0.025f, 1e-5f);
    EXPECT_NEAR(particles[0].velocity.x, 12.8f * dA.x + vx * 0.2f, 1e-4f);
    EXPECT_NEAR(particles[0].velocity.y, 12.8f * dA.y + vy * 0.2f, 1e-4f);
}

TEST_F(SmokeRing, CarriesThePlatformsMotionAlongTheExhaust) {
    // Moving straight down at 1 unit/s: jet A's smoke gains 1 * cos 45 along its exhaust.
    platform->SetLinearVelocity(b2Vec2(0, -1));
    srand(1);
    JetPowers powers;
    powers.directionalA = 0.1f;
    smoke.EmitFromJets(*platform, powers);
    const float along = b2Dot(particles[0].velocity, b2Vec2(-0.70710677f, -0.70710677f));
    // The 0.3 tolerance covers the velocity jitter, which can add at most 0.2 × (0.707 + 0.707) ≈
    // 0.283 along the exhaust.
    EXPECT_NEAR(along, 12.8f + 0.70710677f, 0.3f);
}

TEST(SmokeParticle, AdvanceMovesWithTheOldVelocityThenDecays) {
    Particle particle{1.0f, b2Vec2(0, 0), b2Vec2(0, -10), 1.0f};
    // One step of 1/60 s moves the particle by the old velocity, -10 / 60, then scales velocity by
    // 0.97 to -9.7 and life by 0.94.
    AdvanceParticle(particle, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(particle.position.y, -10.0f / 60.0f);
    EXPECT_FLOAT_EQ(particle.velocity.y, -9.7f);
    EXPECT_FLOAT_EQ(particle.life, 0.94f);
    for (int i = 1; i < 75; ++i) AdvanceParticle(particle, 1.0f / 60.0f);
    // After 75 steps, life is 0.94 to the 75th, about 0.0096, which is below 0.01 and never
    // negative.
    EXPECT_LT(particle.life, 0.01f);
    EXPECT_GE(particle.life, 0.0f);
}

TEST(SmokeParticle, DrawScaleGrowsAsLifeFades) {
    // At the ends, the scale is the particle's size times 0.1 at life 1 and size times 1.35 at
    // life 0. For a size of 0.25, that gives 0.025 and 0.3375.
    EXPECT_FLOAT_EQ(ParticleDrawScale(Particle{1.0f, {}, {}, 1.0f}), 0.1f);
    EXPECT_FLOAT_EQ(ParticleDrawScale(Particle{1.0f, {}, {}, 0.0f}), 1.35f);
    EXPECT_FLOAT_EQ(ParticleDrawScale(Particle{0.25f, {}, {}, 1.0f}), 0.025f);
    EXPECT_FLOAT_EQ(ParticleDrawScale(Particle{0.25f, {}, {}, 0.0f}), 0.3375f);
}

TEST(SmokeRandom, StaysWithinPlusMinusOne) {
    // A fixed seed and 10000 draws check that every value falls between -1 and 1 inclusive.
    srand(3);
    for (int i = 0; i < 10000; ++i) {
        const float u = SmokeRandom();
        ASSERT_GE(u, -1.0f);
        ASSERT_LE(u, 1.0f);
    }
}

}  // namespace
