#include "Pictures.h"

#include <cmath>

#include "PictureCanvas.h"

namespace {

const Colour k_clear{0, 0, 0, 0};

// Soft, wispy puff: opaque-ish in the middle, fading to nothing well inside the square.
Picture Smoke() {
    return Paint(64, 64, [](float u, float v) {
        const float x = 2 * u - 1, y = 2 * v - 1;
        const float r = std::sqrt(x * x + y * y);
        const float wisps = FractalNoise(3 * u + 7, 3 * v + 3, 4, 11);
        const float alpha = (1 - SmoothStep(0.15f, 0.95f, r + 0.35f * (wisps - 0.5f))) * 0.85f;
        const float shade = 0.78f + 0.2f * wisps - 0.1f * y;
        return Colour{shade, shade, shade * 1.02f, alpha};
    });
}

// Night sky over distant hills, mostly see-through: the demo draws its mode line and the dark
// grey loop through the targets before the backgrounds, and both must show through. Dark blue
// above, a warm glow at the horizon, a scatter of stars.
Picture Sky() {
    return Paint(256, 256, [](float u, float v) {
        // The ground line (world y = 0) sits at v = 6 / 52 of the picture.
        const float horizon = 6.0f / 52.0f;
        const float h = Clamp01((v - horizon) / (1 - horizon));
        // Colours as seen over the black window, and the alpha that lets the overlay through.
        const Colour top{0.01f, 0.015f, 0.06f, 0.3f};
        const Colour middle{0.03f, 0.05f, 0.14f, 0.45f};
        const Colour low{0.3f, 0.14f, 0.16f, 0.95f};
        Colour seen = h < 0.3f ? Mix(low, middle, SmoothStep(0.0f, 0.3f, h))
                               : Mix(middle, top, SmoothStep(0.3f, 1.0f, h));
        // Faint clouds catching the glow.
        const float n = FractalNoise(u * 5 + 1.3f, v * 12, 5, 7);
        const float cloud = SmoothStep(0.6f, 0.75f, n) * SmoothStep(0.2f, 0.45f, v) *
                            (1 - SmoothStep(0.6f, 0.8f, v)) * 0.12f;
        seen.r += cloud;
        seen.g += cloud * 0.8f;
        seen.b += cloud * 0.9f;
        // Stars: a few lattice cells hold one soft dot each.
        const float cellsX = 64, cellsY = 64;
        const float cx = u * cellsX, cy = v * cellsY;
        const float fx = cx - std::floor(cx) - 0.5f, fy = cy - std::floor(cy) - 0.5f;
        const float pick = ValueNoise(std::floor(cx) + 0.5f, std::floor(cy) + 0.5f, 91);
        float star = 0;
        if (pick > 0.93f && v > 0.3f)
            star = std::exp(-(fx * fx + fy * fy) * 40.0f) * (pick - 0.9f) * 10;
        seen = Mix(seen, Colour{0.9f, 0.92f, 1.0f, 0.9f}, Clamp01(star));
        // Two ranges of hills, solid, the nearer one darker.
        const float far = horizon + 0.05f + 0.045f * FractalNoise(u * 5, 0.5f, 3, 3);
        const float nearHill = horizon + 0.02f + 0.035f * FractalNoise(u * 9, 1.5f, 3, 5);
        if (v < far) seen = Colour{0.08f, 0.07f, 0.12f, 1};
        if (v < nearHill) seen = Colour{0.04f, 0.04f, 0.06f, 1};
        // Nothing at all above the ceiling (world y = 38 ... 39 is v = 0.846 ... 0.865).
        seen.a *= 1 - SmoothStep(0.83f, 0.862f, v);
        if (seen.a <= 0.0f) return Colour{0, 0, 0, 0};
        // Store the colour that, blended at this alpha over black, gives the colour seen.
        return Colour{seen.r / seen.a, seen.g / seen.a, seen.b / seen.a, seen.a};
    });
}

// Earth: a band of grass on top, then soil that darkens with depth.
Picture Ground() {
    return Paint(128, 64, [](float u, float v) {
        const float n = FractalNoise(u * 16, v * 8, 4, 21);
        const float grassLine = 0.93f - 0.03f * ValueNoise(u * 40, 0, 22);
        if (v > grassLine) {
            const float g = 0.45f + 0.25f * n;
            return Colour{0.18f * g + 0.1f, 0.55f * g + 0.2f, 0.12f * g + 0.05f, 1};
        }
        const float depth = 1 - v;
        const float k = (0.75f + 0.35f * n) * (1.0f - 0.45f * depth);
        Colour c{0.5f * k, 0.35f * k, 0.22f * k, 1};
        // Pebbles.
        const float pebble = SmoothStep(0.72f, 0.78f, ValueNoise(u * 48, v * 24, 23));
        return Mix(c, Colour{0.6f, 0.57f, 0.52f, 1}, pebble * 0.7f);
    });
}

// A steel lattice girder: two rails and X bracing with open gaps, so that the overlay text
// drawn before it stays readable where the gantry crosses it.
Picture Truss() {
    return Paint(32, 256, [](float u, float v) {
        const float cells = 40.0f / 3.0f;  // one square cell per unit of height
        const float cy = v * cells - std::floor(v * cells);
        const float rail = std::fmin(u, 1 - u);
        const float diagonal = std::fmin(std::fabs(cy - u), std::fabs(cy - (1 - u)));
        const float rung = std::fmin(cy, 1 - cy);
        const float metal = std::fmin(std::fmin(rail / 0.14f, diagonal / 0.07f), rung / 0.05f);
        const float alpha = 1 - SmoothStep(0.8f, 1.2f, metal);
        const float shade =
            0.45f + 0.25f * std::sin(u * 3.14159265f) + 0.08f * FractalNoise(u * 4, v * 40, 2, 33);
        return Colour{shade * 0.75f, shade * 0.78f, shade * 0.85f, alpha};
    });
}

// A wooden crate: planks inside a darker frame, with a diagonal brace.
Picture Crate() {
    return Paint(64, 64, [](float u, float v) {
        const float grain = FractalNoise(u * 3, v * 24, 3, 41);
        Colour wood{0.62f + 0.15f * grain, 0.42f + 0.1f * grain, 0.2f + 0.05f * grain, 1};
        const float plank = v * 4 - std::floor(v * 4);
        if (plank < 0.06f) wood = Mix(wood, Colour{0.25f, 0.15f, 0.07f, 1}, 0.7f);
        const float edge = std::fmin(std::fmin(u, 1 - u), std::fmin(v, 1 - v));
        const bool frame = edge < 0.12f;
        const bool brace = std::fabs(u - v) < 0.08f && !frame;
        if (frame || brace) {
            wood = Colour{0.45f + 0.1f * grain, 0.28f + 0.06f * grain, 0.12f, 1};
            if (edge < 0.02f) wood = Colour{0.2f, 0.12f, 0.05f, 1};
        }
        return wood;
    });
}

// A shaded ball with a pale stripe and soft anti-aliased rim.
Picture Ball(const Colour& base, bool stripe = true) {
    return Paint(64, 64, [base, stripe](float u, float v) {
        const float x = 2 * u - 1, y = 2 * v - 1;
        const float r = std::sqrt(x * x + y * y);
        if (r > 1) return k_clear;
        const float z = std::sqrt(Clamp01(1 - r * r));
        const float light = Clamp01(-0.45f * x + 0.55f * y + 0.7f * z);
        const float band = stripe ? 1 - SmoothStep(0.16f, 0.2f, std::fabs(y + 0.3f * x)) : 0;
        Colour c = Mix(base, Colour{0.95f, 0.95f, 0.9f, 1}, band);
        c = Mix(Colour{c.r * 0.25f, c.g * 0.25f, c.b * 0.25f, 1}, c, light);
        const float highlight = std::pow(Clamp01(-0.4f * x + 0.5f * y + 0.77f * z), 30.0f);
        c = Mix(c, Colour{1, 1, 1, 1}, highlight * 0.8f);
        c.a = 1 - SmoothStep(0.94f, 1.0f, r);
        return c;
    });
}

// A chain of oval links, alternately seen face-on and edge-on.
Picture Chain() {
    return Paint(16, 256, [](float u, float v) {
        const float links = 40.0f;
        const float t = v * links;
        const int index = static_cast<int>(std::floor(t));
        const float y = (t - std::floor(t)) * 2 - 1;  // -1 ... 1 along a link
        const float x = (u - 0.5f) * 2;               // -1 ... 1 across
        float alpha;
        if (index % 2 == 0) {
            // Face-on: an oval ring.
            const float r = std::sqrt(x * x / 0.64f + y * y);
            alpha = 1 - SmoothStep(0.18f, 0.3f, std::fabs(r - 0.75f));
        } else {
            // Edge-on: a thin bar.
            alpha = (1 - SmoothStep(0.22f, 0.35f, std::fabs(x))) *
                    (1 - SmoothStep(0.85f, 1.0f, std::fabs(y)));
        }
        const float shade = 0.45f + 0.35f * (1 - std::fabs(x));
        return Colour{shade * 0.8f, shade * 0.78f, shade * 0.75f, alpha};
    });
}

// The pod: a steel sphere with a glass window and a bright specular highlight.
Picture Sphere() {
    return Paint(128, 128, [](float u, float v) {
        const float x = 2 * u - 1, y = 2 * v - 1;
        const float r = std::sqrt(x * x + y * y);
        if (r > 1) return k_clear;
        const float z = std::sqrt(Clamp01(1 - r * r));
        const float diffuse = Clamp01(-0.4f * x + 0.5f * y + 0.77f * z);
        Colour c = Mix(Colour{0.12f, 0.14f, 0.18f, 1}, Colour{0.72f, 0.76f, 0.82f, 1}, diffuse);
        // Window: a band across the upper half.
        const float wy = y - 0.2f;
        if (std::fabs(wy) < 0.22f && std::fabs(x) < 0.75f * std::sqrt(Clamp01(1 - y * y))) {
            const float glass = 0.35f + 0.5f * diffuse;
            c = Colour{0.15f * glass, 0.45f * glass + 0.1f, 0.75f * glass + 0.15f, 1};
        }
        const float highlight = std::pow(Clamp01(-0.45f * x + 0.55f * y + 0.7f * z), 40.0f);
        c = Mix(c, Colour{1, 1, 1, 1}, highlight);
        // Darker rim.
        c = Mix(c, Colour{0.05f, 0.05f, 0.07f, 1}, SmoothStep(0.8f, 1.0f, r) * 0.6f);
        c.a = 1 - SmoothStep(0.96f, 1.0f, r);
        return c;
    });
}

// Brushed metal shaded across its width, as on a cylinder lit from the upper left.
Colour Metal(float across, float brightness) {
    const float shade = Clamp01(0.35f + 0.6f * std::sin(across * 3.14159265f) - 0.25f * across);
    const float k = shade * brightness;
    return Colour{0.55f * k + 0.1f, 0.57f * k + 0.1f, 0.62f * k + 0.12f, 1};
}

// A bell nozzle that widens towards its exit at the bottom edge.
Picture Nozzle() {
    return Paint(32, 48, [](float u, float v) {
        const float halfWidth = 0.22f + 0.26f * (1 - v) * (1 - v);
        const float x = u - 0.5f;
        const float edge = halfWidth - std::fabs(x);
        if (edge < -0.03f) return k_clear;
        Colour c = Metal((x + halfWidth) / (2 * halfWidth), v > 0.85f ? 1.1f : 1.0f);
        if (v < 0.08f) c = Mix(c, Colour{0.08f, 0.06f, 0.06f, 1}, 0.6f);  // sooty exit rim
        c.a = SmoothStep(-0.03f, 0.01f, edge);
        return c;
    });
}

// The twin nozzle of the rotary jets: a short bar with a bell at each end.
Picture TwinNozzle() {
    return Paint(64, 32, [](float u, float v) {
        const float x = std::fabs(u - 0.5f) * 2;  // 0 in the middle, 1 at either exit
        const float halfHeight = 0.22f + 0.25f * SmoothStep(0.5f, 1.0f, x);
        const float y = v - 0.5f;
        const float edge = halfHeight - std::fabs(y);
        if (edge < -0.04f) return k_clear;
        Colour c = Metal((y + halfHeight) / (2 * halfHeight), 0.95f);
        if (x > 0.93f) c = Mix(c, Colour{0.08f, 0.06f, 0.06f, 1}, 0.6f);
        c.a = SmoothStep(-0.04f, 0.02f, edge);
        return c;
    });
}

// A jet flame hanging from the top edge: a white-hot core in orange and red, narrowing and
// fading towards the tip, with soft edges all round.
Picture Flame(int width, int height, const Colour& core, const Colour& middle,
              const Colour& outer) {
    return Paint(width, height, [=](float u, float v) {
        const float along = 1 - v;  // 0 at the nozzle, 1 at the tip
        const float flicker = 0.85f + 0.3f * FractalNoise(u * 4, v * 6, 3, 51);
        const float halfWidth =
            (0.42f * (1 - along) + 0.06f) * (0.4f + 0.6f * std::sqrt(1 - along));
        const float x = std::fabs(u - 0.5f) / halfWidth;
        const float body = std::exp(-x * x * 2.2f) * (1 - SmoothStep(0.35f, 1.0f, along * flicker));
        const float heat = Clamp01(body * 1.3f - along * 0.5f);
        Colour c = heat > 0.6f ? Mix(middle, core, SmoothStep(0.6f, 0.95f, heat))
                               : Mix(outer, middle, SmoothStep(0.1f, 0.6f, heat));
        // Soft on every side, so that no edge of the quad shows.
        const float sides = 1 - SmoothStep(0.42f, 0.5f, std::fabs(u - 0.5f));
        c.a = Clamp01(body * 1.2f) * sides * SmoothStep(0.0f, 0.05f, v) *
              SmoothStep(0.0f, 0.04f, 1 - v);
        return c;
    });
}

// A soft round glow for the jet lights.
Picture Light() {
    return Paint(64, 64, [](float u, float v) {
        const float x = 2 * u - 1, y = 2 * v - 1;
        const float r2 = x * x + y * y;
        const float glow = std::exp(-r2 * 4.0f) * (1 - SmoothStep(0.8f, 1.0f, std::sqrt(r2)));
        return Colour{1.0f, 0.82f + 0.15f * glow, 0.5f + 0.4f * glow, glow * 0.9f};
    });
}

// A white ring with a dot: the tint of the current target colours it.
Picture TargetMarker() {
    return Paint(64, 64, [](float u, float v) {
        const float x = 2 * u - 1, y = 2 * v - 1;
        const float r = std::sqrt(x * x + y * y);
        const float ring = 1 - SmoothStep(0.06f, 0.12f, std::fabs(r - 0.72f));
        const float dot = 1 - SmoothStep(0.12f, 0.2f, r);
        const float halo = 0.25f * std::exp(-(r - 0.72f) * (r - 0.72f) * 60.0f);
        const float alpha = Clamp01(ring + dot + halo);
        return Colour{1, 1, 1, alpha * 0.9f};
    });
}

// An orange diamond with a crosshair for the moving target.
Picture DynamicTargetMarker() {
    return Paint(64, 64, [](float u, float v) {
        const float x = std::fabs(2 * u - 1), y = std::fabs(2 * v - 1);
        const float diamond = 1 - SmoothStep(0.05f, 0.1f, std::fabs(x + y - 0.75f));
        const float cross = (1 - SmoothStep(0.03f, 0.07f, std::fmin(x, y))) *
                            (1 - SmoothStep(0.85f, 0.95f, std::fmax(x, y)));
        const float alpha = Clamp01(diamond + cross * 0.8f);
        return Colour{1.0f, 0.55f, 0.12f, alpha * 0.95f};
    });
}

// The strut between the nozzles: a dark metal bar with rivets.
Picture Strut() {
    return Paint(128, 20, [](float u, float v) {
        const float across = v;
        Colour c = Metal(across, 0.8f);
        const float rivetX = u * 8 - std::floor(u * 8) - 0.5f;
        const float rivetY = (v - 0.5f) * 20.0f / 16.0f;
        const float rivet =
            1 - SmoothStep(0.12f, 0.18f, std::sqrt(rivetX * rivetX + rivetY * rivetY));
        c = Mix(c, Colour{0.85f, 0.86f, 0.9f, 1}, rivet * 0.7f);
        const float end = std::fmin(u, 1 - u) * 128.0f / 20.0f;
        c.a = SmoothStep(0.0f, 0.15f, end) * SmoothStep(0.0f, 0.12f, std::fmin(v, 1 - v));
        return c;
    });
}

}  // namespace

std::vector<NamedPicture> MakePictures() {
    std::vector<NamedPicture> pictures;
    pictures.push_back({"smoke.bmp", Smoke()});
    pictures.push_back({"sky.bmp", Sky()});
    pictures.push_back({"ground.bmp", Ground()});
    pictures.push_back({"truss.bmp", Truss()});
    pictures.push_back({"crate.bmp", Crate()});
    pictures.push_back({"ball_red.bmp", Ball(Colour{0.85f, 0.15f, 0.12f, 1})});
    pictures.push_back({"ball_blue.bmp", Ball(Colour{0.15f, 0.35f, 0.85f, 1})});
    pictures.push_back({"ball_yellow.bmp", Ball(Colour{0.95f, 0.78f, 0.12f, 1})});
    pictures.push_back({"iron_ball.bmp", Ball(Colour{0.3f, 0.3f, 0.33f, 1}, false)});
    pictures.push_back({"chain.bmp", Chain()});
    pictures.push_back({"sphere.bmp", Sphere()});
    pictures.push_back({"nozzle.bmp", Nozzle()});
    pictures.push_back({"nozzle_twin.bmp", TwinNozzle()});
    pictures.push_back(
        {"flame.bmp", Flame(64, 128, Colour{1.0f, 0.98f, 0.85f, 1}, Colour{1.0f, 0.7f, 0.2f, 1},
                            Colour{0.85f, 0.2f, 0.05f, 1})});
    pictures.push_back(
        {"flame_small.bmp", Flame(32, 64, Colour{0.95f, 0.98f, 1.0f, 1},
                                  Colour{0.6f, 0.8f, 1.0f, 1}, Colour{0.3f, 0.45f, 0.95f, 1})});
    pictures.push_back({"light.bmp", Light()});
    pictures.push_back({"target.bmp", TargetMarker()});
    pictures.push_back({"dynamic_target.bmp", DynamicTargetMarker()});
    pictures.push_back({"strut.bmp", Strut()});
    return pictures;
}

Picture GroundPicture() {
    return Ground();
}

Picture CratePicture() {
    return Crate();
}

Picture BallPicture(const Colour& base, bool stripe) {
    return Ball(base, stripe);
}
