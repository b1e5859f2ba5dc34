/*
 * Turns the platform body's state into three jet impulses each step. ReadPlatformState copies the
 * body's motion. RotaryCommand and DirectionalPowers each predict that motion a little ahead and
 * choose their commands from the prediction, and ComputeJetPowers gathers the results into a
 * JetPowers value. ApplyJetImpulses then pushes those powers into the body at the jets' local
 * points. The functions keep no state of their own between calls.
 */
#include <cmath>

#include "Flight.h"

namespace {

constexpr float k_epsilon = 1.1920929e-07f;
constexpr float k_radToDeg = 57.29578f;
// Point far above the scene at which the platform's up axis is steered.
constexpr float k_steerX = 4.00772f;
constexpr float k_steerY = 10034.803f;
constexpr float k_deadBandDegrees = 1.0f;

}  // namespace

PlatformState ReadPlatformState(const b2Body& body) {
    PlatformState state;
    state.position = body.GetPosition();
    state.angle = body.GetAngle();
    state.rotation = body.GetTransform().q;
    state.velocity = body.GetLinearVelocity();
    state.angularVelocity = body.GetAngularVelocity();
    return state;
}

b2Vec2 Normalise(const b2Vec2& u) {
    const float length = u.Length();
    // A zero vector comes back as zero instead of dividing by zero.
    if (length < k_epsilon) return u;
    return (1.0f / length) * u;
}

b2Vec2 JetADirection(const b2Rot& rotation) {
    return Normalise(b2Mul(rotation, b2Vec2(-1, -1)));
}

b2Vec2 JetBDirection(const b2Rot& rotation) {
    return Normalise(b2Mul(rotation, b2Vec2(1, -1)));
}

float RotaryCommand(const PlatformState& state) {
    const float omega = state.angularVelocity;
    // Outside ±5 rad/s the heading is ignored and the impulse opposes the spin.
    if (omega > k_spinLimit) return -k_rotaryImpulse;
    if (omega < -k_spinLimit) return k_rotaryImpulse;

    const b2Vec2& p = state.position;
    // This is the angle that points the up axis at the steer point; it is 0 when the platform is
    // straight below it.
    const float desired = std::atan2(p.x - k_steerX, k_steerY - p.y);
    // The error is taken against the angle predicted 0.4 s ahead. With angle 0, omega 1 and
    // desired 0, the prediction is about 22.9°, the error about -22.9, and the command is -0.033.
    float error =
        desired * k_radToDeg - (state.angle * k_radToDeg + omega * k_lookAheadRotary * k_radToDeg);
    // A non-finite error would never leave the wrap loops.
    if (!std::isfinite(error)) return 0.0f;
    while (error < -180.0f) error += 360.0f;
    while (error > 180.0f) error -= 360.0f;
    // Within ±1° no rotary impulse is given.
    if (error > k_deadBandDegrees) return k_rotaryImpulse;
    if (error < -k_deadBandDegrees) return -k_rotaryImpulse;
    return 0.0f;
}

void DirectionalPowers(const PlatformState& state, const b2Vec2& target, float* powerA,
                       float* powerB) {
    *powerA = 0.0f;
    *powerB = 0.0f;
    // Upside down: the directional jets would only push the platform down.
    if (state.rotation.c < 0.0f) return;

    // d is what remains to reach the target from where the platform will be 1.1 s ahead.
    const b2Vec2 predicted = state.position + k_lookAheadDirectional * state.velocity;
    const b2Vec2 d = target - predicted;
    const b2Vec2 dA = JetADirection(state.rotation);
    const b2Vec2 dB = JetBDirection(state.rotation);
    // A negative projection puts the target on the side opposite the exhaust, which is the thrust
    // side.
    const float sA = b2Dot(d, dA);
    const float sB = b2Dot(d, dB);

    // For a unit direction this equals |sA|.
    float a = (sA * dA).Length();
    float b = (sB * dB).Length();
    if (a < k_epsilon) a = 0.0f;
    if (b < k_epsilon) b = 0.0f;
    // Powers are capped at 0.15.
    a = b2Min(a, k_maxDirectionalPower);
    b = b2Min(b, k_maxDirectionalPower);
    if (a < 0.0f) a = 0.0f;
    if (b < 0.0f) b = 0.0f;

    // A jet only fires when the target lies on its thrust side.
    if (sA > 0.0f) a = 0.0f;
    if (sB > 0.0f) b = 0.0f;

    // The two powers stay within 0.0725 of each other: with a = 0.15 and b = 0, a becomes 0.0725
    // and b stays 0.
    a = b2Min(a, b + k_maxDiff);
    b = b2Min(b, a + k_maxDiff);

    // Anything still below 0.005 after the cap does not fire.
    if (a < k_minDirectionalPower) a = 0.0f;
    if (b < k_minDirectionalPower) b = 0.0f;
    *powerA = a;
    *powerB = b;
}

JetPowers ComputeJetPowers(const PlatformState& state, const b2Vec2& target) {
    JetPowers powers;
    powers.rotary = RotaryCommand(state);
    DirectionalPowers(state, target, &powers.directionalA, &powers.directionalB);
    return powers;
}

void ApplyJetImpulses(b2Body* body, const JetPowers& powers) {
    if (body->GetType() != b2_dynamicBody) return;
    const b2Transform xf = body->GetTransform();
    const b2Vec2 dA = JetADirection(xf.q);
    const b2Vec2 dB = JetBDirection(xf.q);
    // The rotary impulse acts along local +x at a point below the origin, so a positive value
    // turns the platform counterclockwise about the origin.
    body->ApplyLinearImpulse(powers.rotary * b2Mul(xf.q, b2Vec2(1, 0)), b2Mul(xf, k_rotaryJetPoint),
                             true);
    // Negating the exhaust direction gives the thrust.
    body->ApplyLinearImpulse(-powers.directionalA * dA, b2Mul(xf, k_jetAPoint), true);
    body->ApplyLinearImpulse(-powers.directionalB * dB, b2Mul(xf, k_jetBPoint), true);
}

float JetAlpha(float power) {
    // For example, a power of 0.075 gives an alpha of 0.5.
    return power / k_maxDirectionalPower;
}
