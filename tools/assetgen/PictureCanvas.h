#pragma once

// Drawing helpers for procedural pictures: a float RGBA canvas with y up, smooth steps, and a
// hashed value noise that needs no random generator.

#include <cstdint>

#include "BitmapWriter.h"

struct Colour {
    float r, g, b, a;
};

Colour Mix(const Colour& a, const Colour& b, float t);
float Clamp01(float x);
float SmoothStep(float edge0, float edge1, float x);
// Value noise in [0, 1] on an integer lattice, smoothly interpolated; the seed picks the pattern.
float ValueNoise(float x, float y, uint32_t seed);
// Sum of octaves of value noise, in [0, 1].
float FractalNoise(float x, float y, int octaves, uint32_t seed);

// Fills a picture by calling shade(u, v) at each pixel centre, with u and v in [0, 1] from the
// bottom-left corner. Colour channels are straight (not premultiplied by alpha).
template <typename Shade>
Picture Paint(int width, int height, Shade shade) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
            const Colour c = shade(u, v);
            uint8_t* p = &picture.rgba[4 * (static_cast<size_t>(y) * width + x)];
            p[0] = static_cast<uint8_t>(Clamp01(c.r) * 255.0f + 0.5f);
            p[1] = static_cast<uint8_t>(Clamp01(c.g) * 255.0f + 0.5f);
            p[2] = static_cast<uint8_t>(Clamp01(c.b) * 255.0f + 0.5f);
            p[3] = static_cast<uint8_t>(Clamp01(c.a) * 255.0f + 0.5f);
        }
    }
    return picture;
}
