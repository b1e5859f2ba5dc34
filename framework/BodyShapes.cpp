// Drawing of one shape, solid or as an outline, and of a body's shapes, solid, for bodies a test
// shows without a picture.
#include "Render.h"

namespace {

// Tests run in order, so a disabled body gets the disabled colour whatever its type, and a static
// or kinematic body gets its own colour whether awake or not. Only dynamic bodies are coloured by
// whether they sleep.
b2Color BodyColour(const b2Body& body) {
    if (!body.IsEnabled()) return b2Color(0.5f, 0.5f, 0.3f);
    if (body.GetType() == b2_staticBody) return b2Color(0.5f, 0.9f, 0.5f);
    if (body.GetType() == b2_kinematicBody) return b2Color(0.5f, 0.5f, 0.9f);
    if (!body.IsAwake()) return b2Color(0.6f, 0.6f, 0.6f);
    return b2Color(0.9f, 0.7f, 0.7f);
}

}  // namespace

// Every fixture is drawn solid, in the body's colour and with the body's transform.
void DrawBodyShapes(b2Draw& draw, const b2Body& body) {
    const b2Color colour = BodyColour(body);
    const b2Transform& xf = body.GetTransform();
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
        DrawShape(draw, *f->GetShape(), xf, colour, true);
}

void DrawShape(b2Draw& draw, const b2Shape& shape, const b2Transform& xf, const b2Color& colour,
               bool solid) {
    switch (shape.GetType()) {
        case b2Shape::e_circle: {
            const auto& circle = static_cast<const b2CircleShape&>(shape);
            const b2Vec2 centre = b2Mul(xf, circle.m_p);
            // The shape's x axis, turned by the body's rotation, shows how far a circle has spun.
            const b2Vec2 axis = b2Mul(xf.q, b2Vec2(1, 0));
            if (solid) {
                draw.DrawSolidCircle(centre, circle.m_radius, axis, colour);
            } else {
                draw.DrawCircle(centre, circle.m_radius, colour);
                // An outline circle gets a radius line along that axis, drawn in the same colour.
                draw.DrawSegment(centre, centre + circle.m_radius * axis, colour);
            }
            break;
        }
        case b2Shape::e_edge: {
            const auto& edge = static_cast<const b2EdgeShape&>(shape);
            draw.DrawSegment(b2Mul(xf, edge.m_vertex1), b2Mul(xf, edge.m_vertex2), colour);
            break;
        }
        case b2Shape::e_chain: {
            const auto& chain = static_cast<const b2ChainShape&>(shape);
            // Joins consecutive vertices, so n vertices give n - 1 segments, and a chain of zero
            // or one vertex draws nothing.
            for (int32 i = 1; i < chain.m_count; ++i)
                draw.DrawSegment(b2Mul(xf, chain.m_vertices[i - 1]), b2Mul(xf, chain.m_vertices[i]),
                                 colour);
            break;
        }
        case b2Shape::e_polygon: {
            const auto& polygon = static_cast<const b2PolygonShape&>(shape);
            // A polygon has at most b2_maxPolygonVertices vertices, so its world-space copy fits
            // in this stack array.
            b2Vec2 vertices[b2_maxPolygonVertices];
            for (int32 i = 0; i < polygon.m_count; ++i)
                vertices[i] = b2Mul(xf, polygon.m_vertices[i]);
            if (solid)
                draw.DrawSolidPolygon(vertices, polygon.m_count, colour);
            else
                draw.DrawPolygon(vertices, polygon.m_count, colour);
            break;
        }
        // Any other shape type is not drawn.
        default:
            break;
    }
}
