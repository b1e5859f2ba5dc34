#include "StableValues.h"

#include <algorithm>
#include <cmath>

namespace worldsnap {

namespace {

// Steps tried on each side of a start, in each coordinate. The point looked for lies within a
// few steps of the start (the transform's error is about one unit in the last place), so most
// searches end in the first ring.
constexpr int kReach = 64;

// The gap between |v| and the next float above it.
float unitInLastPlace(float v) {
    const float magnitude = std::fabs(v);
    return std::nextafter(magnitude, HUGE_VALF) - magnitude;
}

// The first point around `start` that `wanted` accepts, in rings of growing distance (steps of
// `step` in each coordinate), each walked in one fixed order, so the same start always gives the
// same point; `start` when none within reach is.
template <typename Wanted>
b2Vec2 nearestWanted(b2Vec2 start, b2Vec2 step, Wanted wanted) {
    if (wanted(start)) return start;
    const auto at = [&](int i, int j) {
        return b2Vec2(start.x + static_cast<float>(i) * step.x,
                      start.y + static_cast<float>(j) * step.y);
    };
    for (int r = 1; r <= kReach; ++r) {
        for (int i = -r; i <= r; ++i) {
            for (const int j : {-r, r})
                if (wanted(at(i, j))) return at(i, j);
        }
        for (int j = -r + 1; j <= r - 1; ++j) {
            for (const int i : {-r, r})
                if (wanted(at(i, j))) return at(i, j);
        }
    }
    return start;
}

}  // namespace

b2Vec2 localPointAt(const b2Body& body, b2Vec2 world) {
    const b2Vec2 local = body.GetLocalPoint(world);
    const b2Vec2 step(unitInLastPlace(local.x), unitInLastPlace(local.y));
    return nearestWanted(local, step,
                         [&](b2Vec2 candidate) { return body.GetWorldPoint(candidate) == world; });
}

b2Vec2 worldPointComingBackTo(const b2Body& body, b2Vec2 world) {
    const auto comesBack = [&](b2Vec2 candidate) {
        return body.GetWorldPoint(body.GetLocalPoint(candidate)) == world;
    };
    const b2Vec2 fine(unitInLastPlace(world.x), unitInLastPlace(world.y));
    const b2Vec2 found = nearestWanted(world, fine, comesBack);
    if (comesBack(found)) return found;
    // The local point changes only once the difference from the body's position does: a world
    // coordinate much smaller than the position's needs steps of the position's unit.
    const b2Vec2 origin = body.GetPosition();
    const b2Vec2 coarse(unitInLastPlace(std::max(std::fabs(world.x), std::fabs(origin.x))),
                        unitInLastPlace(std::max(std::fabs(world.y), std::fabs(origin.y))));
    return nearestWanted(world, coarse, comesBack);
}

}  // namespace worldsnap
