#include "Render.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "GlyphMetrics.h"
#include "ShapeBatch.h"

namespace {

constexpr int k_textBufferSize = 128;

// A line of text as DrawString formats it, cut at the buffer's size.
struct TextBuffer {
    char text[k_textBufferSize];
};

// Text goes over the geometry gathered before it: the batch is drawn first.
TextBuffer BeginText(ShapeBatch& batch, const char* format, va_list args) {
    batch.Flush();
    TextBuffer buffer;
    vsnprintf(buffer.text, sizeof(buffer.text), format, args);
    return buffer;
}

void SetFillColour(const b2Color& color) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.5f * color.r, 0.5f * color.g, 0.5f * color.b, 0.5f);
}

void DrawBitmapText(const char* text) {
    for (const char* c = text; *c != '\0'; ++c) glutBitmapCharacter(GLUT_BITMAP_8_BY_13, *c);
}

// Ends the text after the glyphs that fit within `width` pixels.
void CutAtWidth(char* text, int width) {
    int used = 0;
    for (char* c = text; *c != '\0'; ++c) {
        used += glutBitmapWidth(GLUT_BITMAP_8_BY_13, static_cast<unsigned char>(*c));
        if (used > width) {
            *c = '\0';
            return;
        }
    }
}

constexpr int k_backingMargin = 2;
constexpr float k_backingAlpha = 0.6f;

// A dark translucent box under a text line, in window pixels (the caller's projection).
void DrawTextBacking(int x, int y, const char* text) {
    const int width =
        glutBitmapLength(GLUT_BITMAP_8_BY_13, reinterpret_cast<const unsigned char*>(text));
    if (width == 0) return;
    const GLboolean blend = glIsEnabled(GL_BLEND);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, k_backingAlpha);
    glRecti(x - k_backingMargin, y - kGlyphAscent - k_backingMargin, x + width + k_backingMargin,
            y + kGlyphDescent + k_backingMargin);
    if (!blend) glDisable(GL_BLEND);
}

// Without the solid shape program: fill, then outline, one shape at a time.
void DrawSolidPolygonNow(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    SetFillColour(color);
    glBegin(GL_TRIANGLE_FAN);
    for (int32 i = 0; i < vertexCount; ++i) glVertex2f(vertices[i].x, vertices[i].y);
    glEnd();
    glDisable(GL_BLEND);

    glColor4f(color.r, color.g, color.b, 1.0f);
    glBegin(GL_LINE_LOOP);
    for (int32 i = 0; i < vertexCount; ++i) glVertex2f(vertices[i].x, vertices[i].y);
    glEnd();
}

void DrawSolidCircleNow(const b2Vec2& center, float radius, const b2Vec2& axis,
                        const b2Color& color) {
    b2Vec2 rim[kCircleSegments];
    CircleRimPoints(center, radius, rim);
    DrawSolidPolygonNow(rim, kCircleSegments, color);
    const b2Vec2 p = center + radius * axis;
    glBegin(GL_LINES);
    glVertex2f(center.x, center.y);
    glVertex2f(p.x, p.y);
    glEnd();
}

}  // namespace

void CircleRimPoints(const b2Vec2& center, float radius, b2Vec2 (&points)[kCircleSegments]) {
    const float increment = 2.0f * b2_pi / kCircleSegments;
    float theta = 0.0f;
    for (int i = 0; i < kCircleSegments; ++i) {
        points[i] = center + radius * b2Vec2(cosf(theta), sinf(theta));
        theta += increment;
    }
}

DebugDraw::DebugDraw() : m_batch(std::make_unique<ShapeBatch>()) {}

DebugDraw::~DebugDraw() = default;

void DebugDraw::Flush() {
    m_batch->Flush();
}

void DebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    for (int32 i = 0; i < vertexCount; ++i)
        m_batch->AddSegment(vertices[i], vertices[(i + 1) % vertexCount], color);
}

void DebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    if (m_batch->AddSolidPolygon(vertices, vertexCount, color)) return;
    m_batch->Flush();
    DrawSolidPolygonNow(vertices, vertexCount, color);
}

void DebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
    b2Vec2 rim[kCircleSegments];
    CircleRimPoints(center, radius, rim);
    for (int i = 0; i < kCircleSegments; ++i)
        m_batch->AddSegment(rim[i], rim[(i + 1) % kCircleSegments], color);
}

void DebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                                const b2Color& color) {
    if (m_batch->AddSolidCircle(center, radius, axis, color)) return;
    m_batch->Flush();
    DrawSolidCircleNow(center, radius, axis, color);
}

void DebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
    m_batch->AddSegment(p1, p2, color);
}

void DebugDraw::DrawTransform(const b2Transform& xf) {
    const float axisScale = 0.4f;
    m_batch->AddSegment(xf.p, xf.p + axisScale * xf.q.GetXAxis(), b2Color(1.0f, 0.0f, 0.0f));
    m_batch->AddSegment(xf.p, xf.p + axisScale * xf.q.GetYAxis(), b2Color(0.0f, 1.0f, 0.0f));
}

void DebugDraw::DrawPoint(const b2Vec2& p, float size, const b2Color& color) {
    m_batch->AddPoint(p, size, color);
}

void DebugDraw::DrawString(int x, int y, const char* format, ...) {
    va_list args;
    va_start(args, format);
    TextBuffer formatted = BeginText(*m_batch, format, args);
    va_end(args);
    char* buffer = formatted.text;

    // Pixels of the current viewport (the drawing area beside the panel), not of the window:
    // the backing is scaled with the projection, the glyphs are not.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);

    // The viewport clips the backing but not bitmap glyphs: the text is cut after the last
    // glyph that ends inside the area, so that none runs on under what is beside it.
    CutAtWidth(buffer, viewport[2] - x);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0, viewport[2], viewport[3], 0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    DrawTextBacking(x, y, buffer);
    glColor3f(0.9f, 0.6f, 0.6f);
    glRasterPos2i(x, y);
    DrawBitmapText(buffer);

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void DebugDraw::DrawString(const b2Vec2& p, const char* format, ...) {
    va_list args;
    va_start(args, format);
    TextBuffer formatted = BeginText(*m_batch, format, args);
    va_end(args);
    char* buffer = formatted.text;

    glColor3f(0.5f, 0.9f, 0.5f);
    glRasterPos2f(p.x, p.y);
    DrawBitmapText(buffer);
}

void DebugDraw::DrawAABB(b2AABB* aabb, const b2Color& color) {
    const b2Vec2 corners[4] = {aabb->lowerBound, b2Vec2(aabb->upperBound.x, aabb->lowerBound.y),
                               aabb->upperBound, b2Vec2(aabb->lowerBound.x, aabb->upperBound.y)};
    DrawPolygon(corners, 4, color);
}
