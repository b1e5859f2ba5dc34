/*
 * Adds up the bodies, joints, fixtures and chain or loop edges that reading a parsed scene would
 * make, walking each body's fixture array. Small look-up helpers over SceneValue make every array
 * count only up to its first null.
 */
#include "SceneObjectCount.h"

#include <cstring>

namespace worldsnap {

namespace {

SceneValue member(const SceneValue& object, const char* key) {
    return object.member(key, std::strlen(key));
}

size_t entries(const SceneValue& array) {
    const size_t size = array.size();
    size_t n = 0;
    while (n < size && !array[n].isNull()) ++n;
    return n;
}

bool present(const SceneValue& object, const char* key) {
    const SceneValue v = member(object, key);
    return v.exists() && !v.isNull();
}

// The edges of a fixture's chain or loop; nothing for the other shapes, which come first.
size_t chainEdges(const SceneValue& fixture) {
    if (present(fixture, "circle") || present(fixture, "edge")) return 0;
    const char* key = present(fixture, "loop") ? "loop" : "chain";
    // Counts the edges as the loop's or chain's x values, so four x values count four edges.
    return member(member(member(fixture, key), "vertices"), "x").size();
}

}  // namespace

size_t sceneObjectCount(const SceneValue& world) {
    const SceneValue bodies = member(world, "body");
    size_t count = entries(bodies) + entries(member(world, "joint"));
    for (size_t i = 0, n = entries(bodies); i < n; ++i) {
        const SceneValue fixtures = member(bodies[i], "fixture");
        const size_t fixtureCount = entries(fixtures);
        count += fixtureCount;
        for (size_t f = 0; f < fixtureCount; ++f) count += chainEdges(fixtures[f]);
    }
    return count;
}

}  // namespace worldsnap
