// The scene file stores joint springs as a frequency in hertz and a damping ratio; the physics
// library takes a stiffness and a damping. These convert both ways for a joint's two bodies.
#pragma once

#include <box2d/box2d.h>

namespace worldsnap {

// b2LinearStiffness, refusing results that are not finite or not usable by the library
// (negative stiffness or damping). False leaves the outputs unspecified.
bool springToStiffness(float hertz, float dampingRatio, const b2Body* bodyA, const b2Body* bodyB,
                       float& stiffness, float& damping);

// The inverse of b2LinearStiffness: both 0 when the stiffness or the mass is 0.
void stiffnessToSpring(float stiffness, float damping, const b2Body* bodyA, const b2Body* bodyB,
                       float& hertz, float& dampingRatio);

}  // namespace worldsnap
