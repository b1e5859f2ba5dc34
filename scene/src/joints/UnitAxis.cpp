#include "UnitAxis.h"

namespace worldsnap {

bool makeStableUnitAxis(b2Vec2& axis) {
    b2Vec2 unit = axis;
    if (unit.Normalize() < b2_epsilon) return false;
    // A normalised vector can move in its last bits when normalised again; a few rounds reach a
    // vector the library's own normalising keeps.
    for (int round = 0; round < 8; ++round) {
        b2Vec2 again = unit;
        again.Normalize();
        if (again.x == unit.x && again.y == unit.y) break;
        unit = again;
    }
    axis = unit;
    return true;
}

}  // namespace worldsnap
