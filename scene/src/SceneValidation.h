// Checks made before anything read from a scene file reaches the physics library, which is built
// with its assertions on and would abort the process. Each returns an empty string when the
// library accepts the value, else the reason the entry is skipped.
#pragma once

#include <box2d/box2d.h>

#include <string>
#include <vector>

namespace worldsnap {

// b2PolygonShape::Set: 3 to 8 points that, after welding points closer than half the linear
// slop, still span a convex hull of at least 3 points with non-degenerate edges and area.
std::string checkPolygon(const std::vector<b2Vec2>& vertices);

// CreateChain (loop false) or CreateLoop (loop true): enough vertices and no two neighbours
// within the linear slop of each other; a loop's last and first vertex are neighbours too.
std::string checkChain(const std::vector<b2Vec2>& vertices, bool loop);

// Adding a fixture of this shape and density to the body recomputes its mass; the library
// asserts when the rotational inertia about the centre of mass is not positive. Also refuses
// masses and inertias that overflow.
std::string checkFixtureMass(const b2Body* body, const b2Shape& shape, float density);

// b2Body::SetMassData asserts on the same condition.
std::string checkMassData(const b2Body* body, const b2MassData& massData);

}  // namespace worldsnap
