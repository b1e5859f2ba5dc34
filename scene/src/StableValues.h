// Values the library derives by rounding (a normalised axis, a stiffness from a frequency, a
// local point from a world point) and that the writer derives back by rounding again can move in
// their last bits on every read and write. These find values a write and a read keep, so that a
// written file reads back to a world that writes the same text.
#pragma once

#include <box2d/box2d.h>

#include <algorithm>
#include <vector>

namespace worldsnap {

// Applies step to value until a value comes round again. Gives the fixed point, or for a cycle
// the least of its values by less, so every start on the way to the same cycle gives the same
// value, and so does a start at step(result). Rounding cycles are short, but the way to them may
// take a few rounds, so the last few values are kept and the rounds are more.
template <typename T, typename Step, typename Less>
T settle(T value, Step step, Less less) {
    constexpr int kMaxRounds = 256;
    constexpr size_t kLongestCycle = 8;
    std::vector<T> recent{value};
    for (int round = 0; round < kMaxRounds; ++round) {
        const T next = step(recent.back());
        const auto again = std::find(recent.begin(), recent.end(), next);
        if (again != recent.end()) return *std::min_element(again, recent.end(), less);
        if (recent.size() == kLongestCycle) recent.erase(recent.begin());
        recent.push_back(next);
    }
    return recent.back();
}

// Orders vectors by x, then y: the choice of a cycle's value.
inline bool vectorLess(b2Vec2 a, b2Vec2 b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

// A joint anchor the library keeps in its body's frame goes through the body's transform when
// the library gives it back in the world, and through its inverse when a world point is made a
// local one; the two do not undo each other exactly (the rotation's sine and cosine are rounded
// floats), so a point carried both ways creeps. The writer keeps the world point the library
// gives fixed instead, and writes a point from which a read comes back to it:

// For an anchor the scene stores in the body's frame (a pulley's): a local point whose world
// point is `world`, near the inverse transform's; that local point when none is within reach.
b2Vec2 localPointAt(const b2Body& body, b2Vec2 world);

// For an anchor the scene stores in the world and the library makes local (a mouse joint's): a
// world point, near `world`, whose local point lies at `world` again; `world` when none is within
// reach.
b2Vec2 worldPointComingBackTo(const b2Body& body, b2Vec2 world);

}  // namespace worldsnap
