/*
 * Provides colour mixing, clamping, smooth interpolation and hashed value noise for the procedural
 * pictures. Hash scrambles integer lattice coordinates with a seed, and Lattice scales the result
 * into [0, 1]. ValueNoise blends the four corners of a lattice cell with smoothstep weights, and
 * FractalNoise sums octaves of it at doubling frequency and halving weight. No state is kept, so
 * the same arguments always give the same value and the pictures come out the same on every run.
 */
#include "PictureCanvas.h"

#include <cmath>

namespace {

uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
                 seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

float Lattice(int32_t x, int32_t y, uint32_t seed) {
    // Uses the low 16 bits divided by 65535, so both 0 and 1 are reachable.
    return static_cast<float>(Hash(x, y, seed) & 0xFFFF) / 65535.0f;
}

}  // namespace

Colour Mix(const Colour& a, const Colour& b, float t) {
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                  a.a + (b.a - a.a) * t};
}

float Clamp01(float x) {
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

float SmoothStep(float edge0, float edge1, float x) {
    const float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

float ValueNoise(float x, float y, uint32_t seed) {
    // Uses floor rather than truncation so that negative coordinates pick the right cell: x =
    // -0.25 gives cell -1 with fraction 0.75.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int32_t ix = static_cast<int32_t>(fx);
    const int32_t iy = static_cast<int32_t>(fy);
    const float tx = SmoothStep(0.0f, 1.0f, x - fx);
    const float ty = SmoothStep(0.0f, 1.0f, y - fy);
    const float a = Lattice(ix, iy, seed);
    const float b = Lattice(ix + 1, iy, seed);
    const float c = Lattice(ix, iy + 1, seed);
    const float d = Lattice(ix + 1, iy + 1, seed);
    const float bottom = a + (b - a) * tx;
    const float top = c + (d - c) * tx;
    return bottom + (top - bottom) * ty;
}

// Weights are 0.5, 0.25 and so on, each octave with its own seed (seed + 101 * i). Dividing by
// their sum keeps the result in [0, 1]; for three octaves the sum is 0.875.
float FractalNoise(float x, float y, int octaves, uint32_t seed) {
    float sum = 0.0f;
    float amplitude = 0.5f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * ValueNoise(x, y, seed + static_cast<uint32_t>(i) * 101u);
        total += amplitude;
        x *= 2.0f;
        y *= 2.0f;
        amplitude *= 0.5f;
    }
    return sum / total;
}
