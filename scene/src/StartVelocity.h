// The physics library moves a body's linear velocity by ω × (new centre − old centre) whenever a
// fixture or mass data moves its centre of mass. An awake body is given the file's velocity
// afterwards; a sleeping one cannot be (setting a velocity wakes it), so its definition must
// hold the velocity that ends as the file's.
#pragma once

#include <box2d/box2d.h>

#include <functional>

namespace worldsnap {

// The start velocity whose `finalVelocity` equals `target`, found by correcting by the miss and,
// when that does not land on it, by halving the floats between two starts that bracket it (the
// final velocity never decreases with the start). When no start reaches `target` exactly (the
// moves are larger than the velocity, so the starts are coarser than the target), the start
// whose final velocity comes closest; that final velocity is then reached exactly.
b2Vec2 startVelocityFor(b2Vec2 target, const std::function<b2Vec2(b2Vec2)>& finalVelocity);

}  // namespace worldsnap
