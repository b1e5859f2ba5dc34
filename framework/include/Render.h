#pragma once

#include <box2d/box2d.h>

#include <memory>

// The batching internals stay out of this header, which every test includes through Test.h.
class ShapeBatch;

// Physics debug renderer and text overlay. Geometry is in world coordinates, seen through the
// projection that is current when it is given, and gathered until Flush (text flushes first, so
// layers keep their order): solid shapes are painted fill and outline in one pass, and what lies
// outside the view is not drawn.
class DebugDraw : public b2Draw {
public:
    DebugDraw();
    ~DebugDraw() override;
    DebugDraw(const DebugDraw&) = delete;
    DebugDraw& operator=(const DebugDraw&) = delete;

    // Draws the geometry gathered since the last Flush.
    void Flush();

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                         const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

    // Text at window pixel (x, y), origin top left, y down; at most 127 characters. Drawn on a
    // translucent dark backing so that it reads over any picture.
    void DrawString(int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));
    // Text at a world point, through the current projection.
    void DrawString(const b2Vec2& p, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void DrawAABB(b2AABB* aabb, const b2Color& color);

private:
    std::unique_ptr<ShapeBatch> m_batch;
};

// Number of points on a circle's rim, and the k-th of them, with the angle accumulated in
// single precision exactly as the renderer does it.
constexpr int kCircleSegments = 16;
void CircleRimPoints(const b2Vec2& center, float radius, b2Vec2 (&points)[kCircleSegments]);

// Solid shapes of every fixture of a body, coloured by the body's state as the physics library's
// own debug drawing colours them.
void DrawBodyShapes(b2Draw& draw, const b2Body& body);
// One shape placed by `xf`: filled with its outline when `solid`, else the outline alone (a
// circle with its axis line).
void DrawShape(b2Draw& draw, const b2Shape& shape, const b2Transform& xf, const b2Color& colour,
               bool solid);
