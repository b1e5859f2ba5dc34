// How much of the physics library a scene asks for, counted on its parsed value before any of
// it is made, so that a scene past the bound is refused while it still costs only its text.
#pragma once

#include <cstddef>

#include "SceneValue.h"

namespace worldsnap {

// The bodies, fixtures, joints and chain edges (each edge of a chain or loop is an object of the
// broad phase of its own) that reading `world` would make, counting entries up to each array's
// first null as the reader does. Values of the wrong kind count as nothing: the read itself
// reports them.
size_t sceneObjectCount(const SceneValue& world);

}  // namespace worldsnap
