#include "SamplePictures.h"

#include <cmath>

#include "PictureCanvas.h"

namespace {

const Colour k_clear{0, 0, 0, 0};
constexpr float k_pi = 3.14159265f;

// Alpha of a disc of radius 1 about the centre, with a soft rim one pixel or so wide.
float Disc(float r, float softness = 0.05f) {
    return 1 - SmoothStep(1 - softness, 1.0f, r);
}

// Dusk: deep blue above, warm near the horizon (world y = 2 is v = 0.15), a few soft clouds.
Picture Backdrop() {
    return Paint(128, 128, [](float u, float v) {
        const float h = Clamp01((v - 0.15f) / 0.85f);
        Colour c = Mix(Colour{0.85f, 0.55f, 0.4f, 1}, Colour{0.25f, 0.35f, 0.6f, 1},
                       SmoothStep(0.0f, 0.45f, h));
        c = Mix(c, Colour{0.08f, 0.12f, 0.3f, 1}, SmoothStep(0.45f, 1.0f, h));
        const float cloud =
            SmoothStep(0.55f, 0.75f, FractalNoise(u * 4 + 3, v * 10, 4, 61)) * 0.35f;
        return Mix(c, Colour{0.95f, 0.85f, 0.85f, 1}, cloud * SmoothStep(0.2f, 0.5f, v));
    });
}

// Soil without grass, to fill under the ground's surface strips.
Picture Earth() {
    return Paint(64, 64, [](float u, float v) {
        const float n = FractalNoise(u * 8, v * 8, 4, 21);
        const float k = 0.55f + 0.3f * n;
        Colour c{0.45f * k, 0.32f * k, 0.2f * k, 1};
        const float pebble = SmoothStep(0.72f, 0.78f, ValueNoise(u * 24, v * 24, 23));
        return Mix(c, Colour{0.55f, 0.52f, 0.48f, 1}, pebble * 0.6f);
    });
}

// A wooden plank with grain along its length and darker ends.
Picture Plank() {
    return Paint(64, 16, [](float u, float v) {
        const float grain = FractalNoise(u * 4, v * 12, 3, 71);
        Colour c{0.6f + 0.15f * grain, 0.4f + 0.1f * grain, 0.2f, 1};
        const float edge = std::fmin(std::fmin(u * 4, (1 - u) * 4), std::fmin(v, 1 - v));
        return Mix(Colour{0.3f, 0.18f, 0.08f, 1}, c, SmoothStep(0.0f, 0.15f, edge));
    });
}

// A tyre with a grey hub and five spokes, so that turning shows.
Picture Wheel() {
    return Paint(64, 64, [](float u, float v) {
        const float x = 2 * u - 1, y = 2 * v - 1;
        const float r = std::sqrt(x * x + y * y);
        if (r > 1) return k_clear;
        Colour c{0.12f, 0.12f, 0.13f, 1};  // rubber
        if (r < 0.62f) {
            const float a = std::atan2(y, x);
            const float spoke = std::fabs(std::sin(2.5f * a)) < 0.25f ? 1.0f : 0.0f;
            c = Mix(Colour{0.35f, 0.36f, 0.4f, 1}, Colour{0.75f, 0.76f, 0.8f, 1},
                    r < 0.2f ? 1.0f : spoke);
        }
        const float tread =
            std::fabs(std::sin(std::atan2(y, x) * 12)) * SmoothStep(0.85f, 0.95f, r);
        c = Mix(c, Colour{0.25f, 0.25f, 0.27f, 1}, tread * 0.6f);
        c.a = Disc(r);
        return c;
    });
}

// The buggy's body: a red hull with a windscreen, matching the chassis polygon's outline.
Picture Buggy() {
    return Paint(128, 64, [](float u, float v) {
        // Chassis coordinates: the picture spans x -1.55 ... 1.55, y -0.575 ... 0.975.
        const float x = -1.55f + 3.1f * u, y = -0.575f + 1.55f * v;
        const bool inHull = y > -0.5f && y < 0.9f && x > -1.5f && x < 1.5f &&
                            y < 0.9f - (x - 0.1f) * 0.9f / 1.4f &&  // bonnet slope
                            y < 0.2f + (x + 1.5f) * 0.7f / 0.4f;    // tail slope
        if (!inHull) return k_clear;
        Colour c{0.8f, 0.15f, 0.1f, 1};
        if (y > 0.25f && x > -0.9f && x < 0.0f) c = Colour{0.55f, 0.75f, 0.9f, 1};  // screen
        if (y < -0.3f) c = Colour{0.2f, 0.2f, 0.22f, 1};                            // sill
        const float shade = 0.8f + 0.2f * v;
        return Colour{c.r * shade, c.g * shade, c.b * shade, 1};
    });
}

// A twisted cord, tileable along its length; stretched over ropes and strings.
Picture Cord() {
    return Paint(16, 128, [](float u, float v) {
        const float x = std::fabs(2 * u - 1);
        const float twist = 0.5f + 0.5f * std::sin((v * 40 + u * 2) * 2 * k_pi);
        const float shade = 0.45f + 0.25f * twist;
        return Colour{shade, shade * 0.85f, shade * 0.6f, 1 - SmoothStep(0.6f, 0.9f, x)};
    });
}

// A coiled steel spring.
Picture Spring() {
    return Paint(32, 128, [](float u, float v) {
        const float x = 2 * u - 1;
        const float coil = std::sin(v * 24 * 2 * k_pi);
        const float wire = std::fabs(x - 0.8f * coil);
        const float alpha = 1 - SmoothStep(0.12f, 0.22f, wire);
        const float shade = 0.5f + 0.4f * (1 - std::fabs(x));
        return Colour{shade * 0.8f, shade * 0.82f, shade * 0.9f, alpha};
    });
}

// A steel I-beam seen from the side.
Picture Beam() {
    return Paint(128, 16, [](float u, float v) {
        (void)u;
        const float flange = std::fmin(v, 1 - v) < 0.2f ? 1.0f : 0.0f;
        const float shade = 0.4f + 0.2f * flange + 0.1f * std::sin(v * k_pi);
        return Colour{shade, shade * 1.02f, shade * 1.1f, 1};
    });
}

// A wooden post.
Picture Post() {
    return Paint(16, 64, [](float u, float v) {
        const float grain = FractalNoise(u * 8, v * 3, 3, 73);
        const float shade = 0.5f + 0.3f * std::sin(u * k_pi) + 0.1f * grain;
        return Colour{0.55f * shade, 0.38f * shade, 0.2f * shade, 1};
    });
}

// A shiny balloon with a knot at the bottom.
Picture Balloon() {
    return Paint(64, 64, [](float u, float v) {
        const float x = 2 * u - 1, y = (2 * v - 1) * 1.15f - 0.13f;
        const float r = std::sqrt(x * x + y * y);
        const float knot = (std::fabs(x) < 0.08f + 0.1f * (1 - v / 0.1f) && v < 0.1f) ? 1.0f : 0.0f;
        if (r > 1 && knot == 0) return k_clear;
        const float z = std::sqrt(Clamp01(1 - r * r));
        const float light = Clamp01(-0.4f * x + 0.5f * y + 0.77f * z);
        Colour c = Mix(Colour{0.35f, 0.02f, 0.15f, 1}, Colour{0.95f, 0.2f, 0.5f, 1}, light);
        c = Mix(c, Colour{1, 1, 1, 1}, std::pow(Clamp01(-0.45f * x + 0.6f * y + 0.66f * z), 25.0f));
        c.a = knot > 0 ? 1.0f : Disc(r);
        return c;
    });
}

// A brass gear: a toothed rim, a web with holes and a hub. The teeth reach the picture's edge;
// the disc that collides is 1 / 1.1 of it.
Picture Gear() {
    return Paint(64, 64, [](float u, float v) {
        const float x = 2 * u - 1, y = 2 * v - 1;
        const float r = std::sqrt(x * x + y * y);
        const float a = std::atan2(y, x);
        const float tooth = std::cos(a * 16) > 0 ? 1.0f : 0.0f;
        const float outer = 0.86f + 0.12f * tooth;
        if (r > outer + 0.02f) return k_clear;
        Colour c{0.75f, 0.6f, 0.25f, 1};
        // Six holes in the web, and a dark axle hole.
        const float holeAngle = a - std::round(a / (k_pi / 3)) * (k_pi / 3);
        const float hx = r * std::cos(holeAngle) - 0.5f, hy = r * std::sin(holeAngle);
        if (std::sqrt(hx * hx + hy * hy) < 0.14f) return k_clear;
        if (r < 0.1f) c = Colour{0.15f, 0.12f, 0.08f, 1};
        const float shade = 0.8f + 0.25f * (y - x) * 0.5f;
        c = Colour{c.r * shade, c.g * shade, c.b * shade, 1};
        c.a = 1 - SmoothStep(outer - 0.02f, outer + 0.02f, r);
        return c;
    });
}

// A steel axle cap.
Picture Axle() {
    return Paint(32, 32, [](float u, float v) {
        const float x = 2 * u - 1, y = 2 * v - 1;
        const float r = std::sqrt(x * x + y * y);
        const float shade = 0.5f + 0.3f * (y - x) * 0.5f;
        Colour c{shade, shade, shade * 1.05f, Disc(r, 0.15f)};
        if (r < 0.35f) c = Colour{0.2f, 0.2f, 0.22f, c.a};
        return c;
    });
}

// A vertical toothed rack: teeth on its left edge, where it meshes.
Picture Rack() {
    return Paint(16, 128, [](float u, float v) {
        const float tooth = std::sin(v * 24 * 2 * k_pi) > 0 ? 0.0f : 0.35f;
        if (u < tooth) return k_clear;
        const float shade = 0.55f + 0.25f * std::sin(u * k_pi);
        return Colour{shade * 0.8f, shade * 0.8f, shade * 0.85f, 1};
    });
}

// The pulley's housing: a dark steel frame that hides the ropes above the pulleys.
Picture Housing() {
    return Paint(64, 128, [](float u, float v) {
        const float edge = std::fmin(std::fmin(u, 1 - u) * 2, std::fmin(v, 1 - v) * 4);
        const float rivets = std::fmod(v * 16, 1.0f) < 0.2f && edge < 0.12f ? 0.2f : 0.0f;
        const float shade = 0.22f + 0.1f * SmoothStep(0.0f, 0.1f, edge) + rivets;
        return Colour{shade, shade * 1.02f, shade * 1.1f, 1};
    });
}

// A red brick with mortar at its edges.
Picture Brick() {
    return Paint(64, 32, [](float u, float v) {
        const float n = FractalNoise(u * 8, v * 4, 3, 81);
        Colour c{0.62f + 0.15f * n, 0.22f + 0.08f * n, 0.15f, 1};
        const float edge = std::fmin(std::fmin(u, 1 - u) * 2, std::fmin(v, 1 - v));
        return Mix(Colour{0.75f, 0.72f, 0.65f, 1}, c, SmoothStep(0.04f, 0.08f, edge));
    });
}

// An air-hockey table seen from above: ice-blue surface with a centre line and circle, and a
// wooden rim at the border.
Picture Table() {
    return Paint(128, 96, [](float u, float v) {
        const float edgeU = std::fmin(u, 1 - u) * 128, edgeV = std::fmin(v, 1 - v) * 96;
        if (std::fmin(edgeU, edgeV) < 3) return Colour{0.4f, 0.25f, 0.12f, 1};
        Colour c{0.82f, 0.9f, 0.95f, 1};
        const float x = (u - 0.5f) * 128, y = (v - 0.5f) * 96;
        const float ring = std::fabs(std::sqrt(x * x + y * y) - 18);
        if (std::fabs(x) < 1 || ring < 1) c = Colour{0.85f, 0.2f, 0.2f, 1};
        return c;
    });
}

// A black puck with a bright stripe, so that its spin shows.
Picture Puck() {
    return Paint(64, 64, [](float u, float v) {
        const float x = 2 * u - 1, y = 2 * v - 1;
        const float r = std::sqrt(x * x + y * y);
        Colour c{0.1f, 0.1f, 0.12f, Disc(r)};
        if (std::fabs(y) < 0.12f && r < 0.8f) c = Colour{0.95f, 0.8f, 0.1f, c.a};
        if (r > 0.85f) c = Colour{0.3f, 0.3f, 0.33f, c.a};
        return c;
    });
}

}  // namespace

std::vector<NamedPicture> MakeSamplePictures() {
    std::vector<NamedPicture> pictures;
    pictures.push_back({"backdrop.bmp", Backdrop()});
    pictures.push_back({"ground.bmp", GroundPicture()});
    pictures.push_back({"earth.bmp", Earth()});
    pictures.push_back({"crate.bmp", CratePicture()});
    pictures.push_back({"ball_red.bmp", BallPicture(Colour{0.85f, 0.15f, 0.12f, 1}, true)});
    pictures.push_back({"ball_blue.bmp", BallPicture(Colour{0.15f, 0.35f, 0.85f, 1}, true)});
    pictures.push_back({"ball_yellow.bmp", BallPicture(Colour{0.95f, 0.78f, 0.12f, 1}, true)});
    pictures.push_back({"iron_ball.bmp", BallPicture(Colour{0.3f, 0.3f, 0.33f, 1}, false)});
    pictures.push_back({"plank.bmp", Plank()});
    pictures.push_back({"wheel.bmp", Wheel()});
    pictures.push_back({"buggy.bmp", Buggy()});
    pictures.push_back({"cord.bmp", Cord()});
    pictures.push_back({"spring.bmp", Spring()});
    pictures.push_back({"beam.bmp", Beam()});
    pictures.push_back({"post.bmp", Post()});
    pictures.push_back({"balloon.bmp", Balloon()});
    pictures.push_back({"gear.bmp", Gear()});
    pictures.push_back({"axle.bmp", Axle()});
    pictures.push_back({"rack.bmp", Rack()});
    pictures.push_back({"housing.bmp", Housing()});
    pictures.push_back({"brick.bmp", Brick()});
    pictures.push_back({"table.bmp", Table()});
    pictures.push_back({"puck.bmp", Puck()});
    return pictures;
}
