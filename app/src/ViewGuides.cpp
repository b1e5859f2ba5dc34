// Keeping the user's bearings: the view that follows the running test's tracked point, the arrow
// that points to it when it is out of view, and the hint shown when the whole scene is.
#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "GlyphMetrics.h"
#include "ShellModules.h"
#include "Test.h"

namespace skyrig {

namespace {

// Exponential smoothing over 15 frames (a quarter second at 60 frames a second): smooth from
// frame to frame, and at the platform's speeds a fraction of a second behind it.
constexpr float k_followTimeConstantFrames = 15.0f;
const float k_followBlend = 1.0f - std::exp(-1.0f / k_followTimeConstantFrames);

// The arrow: a filled orange triangle this long, its tip this far inside the area's edge.
constexpr float k_arrowLength = 14.0f;
constexpr float k_arrowHalfWidth = 5.0f;
constexpr float k_arrowMargin = 6.0f;

const char* const k_lostHint = "HOME: back to the scene";

// Pixel of the drawing area (origin top left) at a world point, through the current view.
b2Vec2 AreaPixel(const b2Vec2& p) {
    const ShellState& s = Shell();
    b2Vec2 lower, upper;
    ShellViewBounds(&lower, &upper);
    return b2Vec2((p.x - lower.x) / (upper.x - lower.x) * float(s.tw),
                  (upper.y - p.y) / (upper.y - lower.y) * float(s.th));
}

void DrawArrowTowards(const b2Vec2& pixel) {
    const ShellState& s = Shell();
    const b2Vec2 centre(0.5f * float(s.tw), 0.5f * float(s.th));
    const b2Vec2 d = pixel - centre;
    // The point where the line from the centre leaves the area shrunk by the margin.
    float reach = 1.0f;
    if (std::fabs(d.x) > 0.0f)
        reach = std::fmin(reach, (centre.x - k_arrowMargin) / std::fabs(d.x));
    if (std::fabs(d.y) > 0.0f)
        reach = std::fmin(reach, (centre.y - k_arrowMargin) / std::fabs(d.y));
    const b2Vec2 tip = centre + b2Max(reach, 0.0f) * d;
    b2Vec2 direction = d;
    direction.Normalize();
    const b2Vec2 base = tip - k_arrowLength * direction;
    const b2Vec2 side = k_arrowHalfWidth * b2Vec2(-direction.y, direction.x);

    AreaPixelProjection pixels;
    const GLboolean blend = glIsEnabled(GL_BLEND);
    glDisable(GL_BLEND);
    glColor3f(1.0f, 0.55f, 0.0f);
    glBegin(GL_TRIANGLES);
    glVertex2f(tip.x, tip.y);
    glVertex2f(base.x + side.x, base.y + side.y);
    glVertex2f(base.x - side.x, base.y - side.y);
    glEnd();
    if (blend) glEnable(GL_BLEND);
}

// Whether some fixture's box meets the view. False for a world without fixtures. The box is
// computed from the shape where the body is: an inactive body is drawn too, but its fixtures have
// no broad-phase proxy and so no box of their own.
bool AnyBodyInView(const b2World& world) {
    b2AABB view;
    ShellViewBounds(&view.lowerBound, &view.upperBound);
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext())
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                b2AABB box;
                f->GetShape()->ComputeAABB(&box, body->GetTransform(), child);
                if (b2TestOverlap(box, view)) return true;
            }
    return false;
}

bool HasFixtures(const b2World& world) {
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext())
        if (body->GetFixtureList()) return true;
    return false;
}

}  // namespace

void FollowTrackedPoint() {
    ShellState& s = Shell();
    b2Vec2 point;
    if (!s.test || !s.test->Following() || !s.test->TrackedPoint(&point) || !point.IsValid())
        return;
    s.view.centre += k_followBlend * (point - s.view.centre);
    Resize(s.width, s.height);
}

void DrawViewGuides() {
    const ShellState& s = Shell();
    Test* test = s.test;
    if (!test) return;
    b2Vec2 point;
    if (test->TrackedPoint(&point) && point.IsValid()) {
        const b2Vec2 pixel = AreaPixel(point);
        if (pixel.x < 0.0f || pixel.x > float(s.tw) || pixel.y < 0.0f || pixel.y > float(s.th))
            DrawArrowTowards(pixel);
    }
    if (HasFixtures(*test->World()) && !AnyBodyInView(*test->World())) {
        const int width = kGlyphWidth * static_cast<int>(strlen(k_lostHint));
        test->Draw().DrawString((s.tw - width) / 2, s.th / 2, "%s", k_lostHint);
    }
}

}  // namespace skyrig
