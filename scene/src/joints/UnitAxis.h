// Axes the physics library expects as unit vectors, made so when a scene is read.
#pragma once

#include <box2d/box2d.h>

namespace worldsnap {

// Normalises the axis the way the library does (b2Vec2::Normalize), again until normalising
// changes it no more (or, where it alternates, to one chosen value of the alternation), so that
// an axis written and read back stays the same bit for bit. False
// (the axis unchanged) when it is too short to give a direction.
bool makeStableUnitAxis(b2Vec2& axis);

}  // namespace worldsnap
