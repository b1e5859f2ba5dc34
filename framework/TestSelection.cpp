// The selected body: chosen by a click or in file order with Tab, outlined in a highlight colour
// over its picture (so it shows even when the picture hides its shape or failed to load), with
// its joints' anchors and its centre of mass marked.
#include <GL/gl.h>

#include "Render.h"
#include "Test.h"

namespace {

// Cyan over a dark edge a pixel wide on each side: the cyan reads over dark pictures, the edge
// over light ones; the edge is a deep blue rather than black, so that even over black the line
// is wider than the cyan.
const b2Color k_highlight(0.2f, 1.0f, 1.0f);
const b2Color k_edge(0.0f, 0.1f, 0.2f);
constexpr float k_highlightWidth = 2.0f;
constexpr float k_edgeGrowth = 2.0f;
constexpr float k_anchorSize = 7.0f;
constexpr float k_centreSize = 5.0f;

// Dynamic bodies come first, as dragging takes them; then kinematic, then static ones.
int Rank(const b2Body* body) {
    switch (body->GetType()) {
        case b2_dynamicBody:
            return 0;
        case b2_kinematicBody:
            return 1;
        default:
            return 2;
    }
}

class BodyUnderPoint : public b2QueryCallback {
public:
    explicit BodyUnderPoint(const b2Vec2& point) : m_point(point) {}
    bool ReportFixture(b2Fixture* fixture) override {
        b2Body* body = fixture->GetBody();
        if (m_body && Rank(m_body) <= Rank(body)) return true;
        if (fixture->TestPoint(m_point)) m_body = body;
        return true;
    }
    b2Vec2 m_point;
    b2Body* m_body = nullptr;
};

}  // namespace

std::vector<b2Body*> BodiesInFileOrder(b2World* world) {
    std::vector<b2Body*> bodies;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
    return std::vector<b2Body*>(bodies.rbegin(), bodies.rend());
}

b2Body* BodyAt(b2World* world, const b2Vec2& p) {
    const b2Vec2 d(0.001f, 0.001f);
    b2AABB aabb;
    aabb.lowerBound = p - d;
    aabb.upperBound = p + d;
    BodyUnderPoint callback(p);
    world->QueryAABB(&callback, aabb);
    // Inactive bodies are out of the broad-phase, which the query searches; they are drawn, so a
    // click finds them too, each fixture tested where its body is.
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        if (body->IsEnabled()) continue;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) callback.ReportFixture(f);
    }
    return callback.m_body;
}

void Test::SelectAt(const b2Vec2& p) {
    m_selected = BodyAt(m_world.get(), p);
}

void Test::SelectNext() {
    const std::vector<b2Body*> bodies = BodiesInFileOrder(m_world.get());
    // The test's own anchor for the mouse joint is no body of the scene: Tab passes it by.
    auto listed = [this](const b2Body* b) {
        return !(b == m_groundBody && b->GetFixtureList() == nullptr);
    };
    size_t start = 0;
    for (size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i] == m_selected) start = i + 1;
    for (size_t k = 0; k < bodies.size(); ++k) {
        b2Body* candidate = bodies[(start + k) % bodies.size()];
        if (listed(candidate)) {
            m_selected = candidate;
            return;
        }
    }
    m_selected = nullptr;
}

namespace {

// The outline, the centre of mass and the joints' anchors in one colour, points `growth` pixels
// larger than their size.
void DrawSelectionMarks(DebugDraw& draw, const b2Body& body, const b2Joint* mouseJoint,
                        const b2Color& colour, float growth) {
    const b2Transform& xf = body.GetTransform();
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
        DrawShape(draw, *f->GetShape(), xf, colour, false);
    draw.DrawPoint(body.GetWorldCenter(), k_centreSize + growth, colour);
    for (const b2JointEdge* e = body.GetJointList(); e; e = e->next) {
        if (e->joint == mouseJoint) continue;
        const b2Vec2 a = e->joint->GetAnchorA();
        const b2Vec2 b = e->joint->GetAnchorB();
        draw.DrawSegment(a, b, colour);
        draw.DrawPoint(a, k_anchorSize + growth, colour);
        draw.DrawPoint(b, k_anchorSize + growth, colour);
    }
}

}  // namespace

void Test::DrawSelection() {
    if (!m_selected) return;
    // The batch draws lines at the current width: each pass is flushed at its own.
    m_debugDraw.Flush();
    glLineWidth(k_highlightWidth + k_edgeGrowth);
    DrawSelectionMarks(m_debugDraw, *m_selected, m_drag.Joint(), k_edge, k_edgeGrowth);
    m_debugDraw.Flush();
    glLineWidth(k_highlightWidth);
    DrawSelectionMarks(m_debugDraw, *m_selected, m_drag.Joint(), k_highlight, 0.0f);
    m_debugDraw.Flush();
    glLineWidth(1.0f);
}
