// One frame's debug geometry gathered into arrays and drawn with a few calls: solid polygons and
// circles (fill and outline together, by SolidShapeProgram) in one call per run of one kind, or
// in one call when the kinds alternate often; lines in one call, points in one a size. Geometry
// outside the view is dropped as it arrives.
#pragma once

#include <GL/gl.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "SolidShapeProgram.h"

class ShapeBatch {
public:
    // Each returns false, drawing nothing, when the current GL context cannot run the solid
    // shape program; the caller then draws the shape itself.
    bool AddSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour);
    bool AddSolidCircle(const b2Vec2& centre, float radius, const b2Vec2& axis,
                        const b2Color& colour);
    void AddSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour);
    void AddPoint(const b2Vec2& p, float size, const b2Color& colour);

    // Draws what was gathered, in the order solids, lines, points (each in the order added),
    // through the projection that was current when the first of it was added, and empties the
    // batch. Leaves blending disabled when it drew solids (as a solid shape always did), point
    // size 1, no program, matrices and client arrays as it found them.
    void Flush();

    bool Empty() const { return m_indices.empty() && m_lineVertices.empty() && m_points.empty(); }

private:
    struct SolidVertex {
        float x, y;           // window pixels, from the viewport's corner
        float r, g, b, kind;  // kind: 0 polygon, 1 circle
        float a[3], bb[3], c[3], d[3];
    };
    // Consecutive solids of one kind: a range of m_indices.
    struct SolidRun {
        SolidShapeKinds kind;
        size_t firstIndex, count;
    };
    struct PointGroup {
        float size;
        std::vector<float> vertices;  // x, y
        std::vector<float> colours;   // r, g, b
    };

    // Reads the projection once per batch: world to window pixels, and the visible pixels.
    void CaptureView();
    b2Vec2 ToPixels(const b2Vec2& p) const;
    bool InView(const b2Vec2& lower, const b2Vec2& upper) const;
    void PushPolygonPixels(const b2Vec2* p, int32 count, const b2Color& colour);
    void NoteSolid(SolidShapeKinds kind, int32 indices);
    void DrawSolids();
    void DrawLines();
    void DrawPoints();

    bool m_viewCaptured = false;
    // World to pixel: x' = m_ax x + m_bx y + m_cx, y' = m_ay x + m_by y + m_cy.
    float m_ax = 1, m_bx = 0, m_cx = 0, m_ay = 0, m_by = 1, m_cy = 0;
    float m_width = 1, m_height = 1;  // the viewport in pixels
    bool m_uniformScale = true;       // circles stay circles in pixels

    std::vector<SolidVertex> m_solids;
    std::vector<GLuint> m_indices;
    std::vector<SolidRun> m_runs;
    std::vector<float> m_lineVertices;  // world x, y
    std::vector<float> m_lineColours;   // r, g, b
    std::vector<PointGroup> m_points;
};
