// A world's state as bit patterns, for tests that require two runs to agree bit for bit.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Test.h"

// Every body's position, angle and velocities as bit patterns, in file order.
inline std::vector<uint32_t> WorldBits(b2World* world) {
    std::vector<uint32_t> bits;
    for (const b2Body* b : BodiesInFileOrder(world)) {
        const float values[] = {
            b->GetPosition().x,       b->GetPosition().y,       b->GetAngle(),
            b->GetLinearVelocity().x, b->GetLinearVelocity().y, b->GetAngularVelocity()};
        for (float v : values) {
            uint32_t u;
            std::memcpy(&u, &v, sizeof u);
            bits.push_back(u);
        }
    }
    return bits;
}
