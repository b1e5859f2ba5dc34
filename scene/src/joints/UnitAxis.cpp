#include "UnitAxis.h"

#include "StableValues.h"

namespace worldsnap {

bool makeStableUnitAxis(b2Vec2& axis) {
    b2Vec2 unit = axis;
    if (unit.Normalize() < b2_epsilon) return false;
    // A normalised vector can move in its last bits when normalised again, and may alternate
    // between two vectors: settle on one that a write and a read keep.
    const auto normalised = [](b2Vec2 v) {
        v.Normalize();
        return v;
    };
    axis = settle(unit, normalised, vectorLess);
    return true;
}

}  // namespace worldsnap
