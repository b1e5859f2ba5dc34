/*
 * Converts between the scene's frequency-and-ratio springs and the library's stiffness and
 * damping, forward through b2LinearStiffness and back by inverting its formula with the same pair
 * mass.
 */
#include "SpringConversion.h"

#include <cmath>

namespace worldsnap {

namespace {

// The mass b2LinearStiffness picks for the pair.
float pairMass(const b2Body* bodyA, const b2Body* bodyB) {
    const float massA = bodyA->GetMass();
    const float massB = bodyB->GetMass();
    // Masses 2 and 2 give 1; when one side has no mass the other's is used alone.
    if (massA > 0.0f && massB > 0.0f) return massA * massB / (massA + massB);
    if (massA > 0.0f) return massA;
    return massB;
}

}  // namespace

bool springToStiffness(float hertz, float dampingRatio, const b2Body* bodyA, const b2Body* bodyB,
                       float& stiffness, float& damping) {
    b2LinearStiffness(stiffness, damping, hertz, dampingRatio, bodyA, bodyB);
    return std::isfinite(stiffness) && std::isfinite(damping) && stiffness >= 0.0f &&
           damping >= 0.0f;
}

void stiffnessToSpring(float stiffness, float damping, const b2Body* bodyA, const b2Body* bodyB,
                       float& hertz, float& dampingRatio) {
    const float mass = pairMass(bodyA, bodyB);
    hertz = 0.0f;
    dampingRatio = 0.0f;
    // Avoids dividing by zero; both outputs stay 0.
    if (stiffness == 0.0f || mass == 0.0f) return;
    // Mass 1 and stiffness 39.48 give omega about 2π, so 1 hertz.
    const float omega = std::sqrt(stiffness / mass);
    hertz = omega / (2.0f * b2_pi);
    dampingRatio = damping / (2.0f * mass * omega);
}

}  // namespace worldsnap
