#define GL_GLEXT_PROTOTYPES
#include "ShapeBatch.h"

#include <GL/glext.h>

#include <algorithm>
#include <cmath>

#include "PlaneToClip.h"
#include "Render.h"
#include "SolidShapeProgram.h"

namespace {

// Pixels a shape's quad reaches beyond its outline, so that the outline's outer half (pixel
// centres up to half a pixel outside) is drawn.
constexpr float k_margin = 0.625f;
// Runs of one kind of solid drawn with a call each; beyond this many, the calls would cost more
// than the cheaper program saves.
constexpr size_t k_mostRunsDrawnApart = 16;
// An edge too short to have a direction never counts as the nearest.
constexpr float k_farAway = 1.0e6f;
// The most corners one solid outline has: a polygon's, or a circle's rim drawn as a polygon.
constexpr int k_maxOutlineCorners = std::max(b2_maxPolygonVertices, kCircleSegments);

struct Edge {
    float a, b, c;  // a x + b y + c: distance inside, along the pixel axis the edge steps on
    b2Vec2 outward;
};

Edge EdgeThrough(const b2Vec2& from, const b2Vec2& to, float orientation) {
    const b2Vec2 d = to - from;
    const float length = d.Length();
    if (length < 1e-6f) return {0.0f, 0.0f, k_farAway, b2Vec2(0.0f, 0.0f)};
    const b2Vec2 n = (orientation / length) * b2Vec2(d.y, -d.x);
    const float axisScale = std::max(std::fabs(n.x), std::fabs(n.y));
    return {-n.x / axisScale, -n.y / axisScale, b2Dot(n, from) / axisScale, n};
}

// Moves a corner out so that both its edges move out by the margin.
b2Vec2 MiterCorner(const b2Vec2& corner, const Edge& before, const Edge& after) {
    const float denominator = std::max(1.0f + b2Dot(before.outward, after.outward), 0.25f);
    return corner + (k_margin / denominator) * (before.outward + after.outward);
}

}  // namespace

void ShapeBatch::CaptureView() {
    if (m_viewCaptured) return;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // World to clip, then clip to viewport pixels.
    const PlaneToClip clip = CurrentPlaneToClip();
    m_width = static_cast<float>(std::max(viewport[2], 1));
    m_height = static_cast<float>(std::max(viewport[3], 1));
    m_ax = 0.5f * m_width * clip.xx;
    m_bx = 0.5f * m_width * clip.xy;
    m_cx = 0.5f * m_width * (clip.xw + 1.0f);
    m_ay = 0.5f * m_height * clip.yx;
    m_by = 0.5f * m_height * clip.yy;
    m_cy = 0.5f * m_height * (clip.yw + 1.0f);
    m_uniformScale = m_ax > 0.0f && std::fabs(m_bx) <= 1e-6f * m_ax &&
                     std::fabs(m_ay) <= 1e-6f * m_ax && std::fabs(m_by - m_ax) <= 1e-3f * m_ax;
    m_viewCaptured = true;
}

b2Vec2 ShapeBatch::ToPixels(const b2Vec2& p) const {
    return b2Vec2(m_ax * p.x + m_bx * p.y + m_cx, m_ay * p.x + m_by * p.y + m_cy);
}

bool ShapeBatch::InView(const b2Vec2& lower, const b2Vec2& upper) const {
    const float slack = 2.0f * k_margin;
    return upper.x >= -slack && lower.x <= m_width + slack && upper.y >= -slack &&
           lower.y <= m_height + slack;
}

bool ShapeBatch::AddSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) {
    if (SolidShapeProgram() == 0) return false;
    if (count < 3 || count > b2_maxPolygonVertices) return true;
    CaptureView();
    b2Vec2 pixels[b2_maxPolygonVertices];
    b2Vec2 lower(FLT_MAX, FLT_MAX), upper(-FLT_MAX, -FLT_MAX);
    for (int32 i = 0; i < count; ++i) {
        pixels[i] = ToPixels(vertices[i]);
        lower = b2Min(lower, pixels[i]);
        upper = b2Max(upper, pixels[i]);
    }
    if (!InView(lower, upper)) return true;
    PushPolygonPixels(pixels, count, colour);
    return true;
}

void ShapeBatch::PushPolygonPixels(const b2Vec2* p, int32 count, const b2Color& colour) {
    float area = 0.0f;
    for (int32 i = 0; i < count; ++i) area += b2Cross(p[i], p[(i + 1) % count]);
    const float orientation = area < 0.0f ? -1.0f : 1.0f;
    Edge edges[k_maxOutlineCorners];
    for (int32 i = 0; i < count; ++i) edges[i] = EdgeThrough(p[i], p[(i + 1) % count], orientation);
    b2Vec2 corners[k_maxOutlineCorners];
    for (int32 i = 0; i < count; ++i)
        corners[i] = MiterCorner(p[i], edges[(i + count - 1) % count], edges[i]);

    auto vertex = [&](const b2Vec2& at, const Edge& e0, const Edge& e1, const Edge& e2,
                      const Edge& e3) {
        SolidVertex v{at.x,
                      at.y,
                      colour.r,
                      colour.g,
                      colour.b,
                      0.0f,
                      {e0.a, e0.b, e0.c},
                      {e1.a, e1.b, e1.c},
                      {e2.a, e2.b, e2.c},
                      {e3.a, e3.b, e3.c}};
        m_solids.push_back(v);
    };
    const GLuint first = static_cast<GLuint>(m_solids.size());
    if (count <= 4) {
        // Every edge on every vertex: a fan from the first corner.
        const Edge& last = count == 4 ? edges[3] : Edge{0.0f, 0.0f, k_farAway, b2Vec2()};
        for (int32 i = 0; i < count; ++i) vertex(corners[i], edges[0], edges[1], edges[2], last);
        for (int32 i = 1; i + 1 < count; ++i)
            m_indices.insert(m_indices.end(), {first, first + GLuint(i), first + GLuint(i) + 1});
        NoteSolid(SolidShapeKinds::Polygons, 3 * (count - 2));
        return;
    }
    // More edges than a vertex carries: a fan from the centre, each triangle knowing its own
    // edge and the two beside it (the ones its corners can be near).
    b2Vec2 centre(0.0f, 0.0f);
    for (int32 i = 0; i < count; ++i) centre += p[i];
    centre *= 1.0f / static_cast<float>(count);
    for (int32 i = 0; i < count; ++i) {
        const int32 next = (i + 1) % count;
        const Edge& before = edges[(i + count - 1) % count];
        const Edge& own = edges[i];
        const Edge& after = edges[next];
        const GLuint base = static_cast<GLuint>(m_solids.size());
        vertex(centre, before, own, after, own);
        vertex(corners[i], before, own, after, own);
        vertex(corners[next], before, own, after, own);
        m_indices.insert(m_indices.end(), {base, base + 1, base + 2});
    }
    NoteSolid(SolidShapeKinds::Polygons, 3 * count);
}

bool ShapeBatch::AddSolidCircle(const b2Vec2& centre, float radius, const b2Vec2& axis,
                                const b2Color& colour) {
    if (SolidShapeProgram() == 0) return false;
    CaptureView();
    if (!m_uniformScale) {
        // Not round on screen: its rim as a polygon, its axis as a line.
        b2Vec2 rim[kCircleSegments];
        CircleRimPoints(centre, radius, rim);
        b2Vec2 pixels[kCircleSegments];
        for (int i = 0; i < kCircleSegments; ++i) pixels[i] = ToPixels(rim[i]);
        PushPolygonPixels(pixels, kCircleSegments, colour);
        AddSegment(centre, centre + radius * axis, colour);
        return true;
    }
    const b2Vec2 c = ToPixels(centre);
    const float r = radius * m_ax;
    const float reach = r + 2.0f * k_margin;  // the rim's corners are r out
    if (!InView(c - b2Vec2(reach, reach), c + b2Vec2(reach, reach))) return true;
    const GLuint first = static_cast<GLuint>(m_solids.size());
    const b2Vec2 offsets[4] = {{-reach, -reach}, {reach, -reach}, {reach, reach}, {-reach, reach}};
    for (const b2Vec2& offset : offsets) {
        SolidVertex v{c.x + offset.x,     c.y + offset.y,
                      colour.r,           colour.g,
                      colour.b,           1.0f,
                      {c.x, c.y, r},      {axis.x, axis.y, 0.0f},
                      {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
        m_solids.push_back(v);
    }
    m_indices.insert(m_indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    NoteSolid(SolidShapeKinds::Circles, 6);
    return true;
}

void ShapeBatch::NoteSolid(SolidShapeKinds kind, int32 indices) {
    if (m_runs.empty() || m_runs.back().kind != kind)
        m_runs.push_back(SolidRun{kind, m_indices.size() - indices, 0});
    m_runs.back().count += indices;
}

void ShapeBatch::AddSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour) {
    CaptureView();
    const b2Vec2 a = ToPixels(p1), b = ToPixels(p2);
    if (!InView(b2Min(a, b), b2Max(a, b))) return;
    m_lineVertices.insert(m_lineVertices.end(), {p1.x, p1.y, p2.x, p2.y});
    m_lineColours.insert(m_lineColours.end(),
                         {colour.r, colour.g, colour.b, colour.r, colour.g, colour.b});
}

void ShapeBatch::AddPoint(const b2Vec2& p, float size, const b2Color& colour) {
    CaptureView();
    const b2Vec2 a = ToPixels(p);
    const b2Vec2 half(0.5f * size, 0.5f * size);
    if (!InView(a - half, a + half)) return;
    // Points keep the order they came in (a larger point drawn later covers a smaller one, as
    // when each was drawn on its own); a run of one size is one call.
    if (m_points.empty() || m_points.back().size != size)
        m_points.push_back(PointGroup{size, {}, {}});
    PointGroup& group = m_points.back();
    group.vertices.insert(group.vertices.end(), {p.x, p.y});
    group.colours.insert(group.colours.end(), {colour.r, colour.g, colour.b});
}

void ShapeBatch::Flush() {
    if (!m_indices.empty()) DrawSolids();
    if (!m_lineVertices.empty()) DrawLines();
    if (!m_points.empty()) DrawPoints();
    m_solids.clear();
    m_indices.clear();
    m_runs.clear();
    m_lineVertices.clear();
    m_lineColours.clear();
    m_points.clear();
    m_viewCaptured = false;
}

void ShapeBatch::DrawSolids() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, m_width, 0.0, m_height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPushAttrib(GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const GLsizei stride = sizeof(SolidVertex);
    const SolidVertex* v = m_solids.data();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, stride, &v->x);
    glColorPointer(4, GL_FLOAT, stride, &v->r);
    const float* attributes[] = {v->a, v->bb, v->c, v->d};
    const GLuint slots[] = {k_attribA, k_attribB, k_attribC, k_attribD};
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(slots[i]);
        glVertexAttribPointer(slots[i], 3, GL_FLOAT, GL_FALSE, stride, attributes[i]);
    }
    if (m_runs.size() <= k_mostRunsDrawnApart) {
        // Each run of one kind by that kind's program, in the order they came.
        for (const SolidRun& run : m_runs) {
            glUseProgram(SolidShapeProgram(run.kind));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count), GL_UNSIGNED_INT,
                           m_indices.data() + run.firstIndex);
        }
    } else {
        // Kinds interleaved finely: one call by the program for both.
        glUseProgram(SolidShapeProgram(SolidShapeKinds::Both));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_indices.size()), GL_UNSIGNED_INT,
                       m_indices.data());
    }
    for (GLuint slot : slots) glDisableVertexAttribArray(slot);
    glUseProgram(0);
    glDisable(GL_BLEND);

    glPopClientAttrib();
    glPopAttrib();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void ShapeBatch::DrawLines() {
    glPushAttrib(GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, m_lineVertices.data());
    glColorPointer(3, GL_FLOAT, 0, m_lineColours.data());
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(m_lineVertices.size() / 2));
    glPopClientAttrib();
    glPopAttrib();
}

void ShapeBatch::DrawPoints() {
    glPushAttrib(GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    for (const PointGroup& group : m_points) {
        glPointSize(group.size);
        glVertexPointer(2, GL_FLOAT, 0, group.vertices.data());
        glColorPointer(3, GL_FLOAT, 0, group.colours.data());
        glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(group.vertices.size() / 2));
    }
    glPointSize(1.0f);
    glPopClientAttrib();
    glPopAttrib();
}
