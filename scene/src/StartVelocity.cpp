#include "StartVelocity.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace worldsnap {

namespace {

// Floats in their order as 64-bit integers, so that a search can halve the floats between two.
int64_t keyOf(float f) {
    int32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits >= 0 ? bits : -static_cast<int64_t>(bits & 0x7fffffff);
}

float floatOf(int64_t key) {
    const uint32_t bits =
        key >= 0 ? static_cast<uint32_t>(key) : static_cast<uint32_t>(-key) | 0x80000000u;
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The start whose final value `g` (never decreasing in the start) is `target`, or the closest.
float solve(float target, const std::function<float(float)>& g) {
    float start = target;
    float got = g(start);
    float best = start;
    float bestMiss = std::fabs(target - got);
    const auto take = [&](float s, float value) {
        if (std::fabs(target - value) < bestMiss) {
            bestMiss = std::fabs(target - value);
            best = s;
        }
    };
    // The moves barely depend on the start: correcting by the miss mostly lands on it.
    for (int i = 0; i < 3 && got != target; ++i) {
        const float corrected = start + (target - got);
        if (corrected == start || !std::isfinite(corrected)) break;
        start = corrected;
        got = g(start);
        take(start, got);
    }
    if (got == target || !std::isfinite(got)) return got == target ? start : best;

    // Otherwise bracket the target between two starts, widening, and halve the floats between.
    const float dir = got < target ? 1.0f : -1.0f;
    float width = std::fabs(target - got);
    float far = start + dir * width;
    float farGot = g(far);
    take(far, farGot);
    for (int i = 0; i < 8 && dir * (farGot - target) < 0 && std::isfinite(far); ++i) {
        start = far;
        width *= 2;
        far = start + dir * width;
        farGot = g(far);
        take(far, farGot);
    }
    if (farGot == target) return far;
    if (dir * (farGot - target) < 0 || !std::isfinite(far)) return best;
    int64_t below = keyOf(dir > 0 ? start : far);
    int64_t above = keyOf(dir > 0 ? far : start);
    while (above - below > 1) {
        const int64_t middle = below + (above - below) / 2;
        const float value = g(floatOf(middle));
        take(floatOf(middle), value);
        if (value == target) return floatOf(middle);
        (value < target ? below : above) = middle;
    }
    return best;
}

}  // namespace

b2Vec2 startVelocityFor(b2Vec2 target, const std::function<b2Vec2(b2Vec2)>& finalVelocity) {
    // The turn moves x and y apart, so each is found with the other held at its target.
    const float x = solve(target.x, [&](float s) { return finalVelocity(b2Vec2(s, target.y)).x; });
    const float y = solve(target.y, [&](float s) { return finalVelocity(b2Vec2(x, s)).y; });
    return b2Vec2(x, y);
}

}  // namespace worldsnap
