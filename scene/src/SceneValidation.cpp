/*
 * Repeats, step by step, the computations the physics library makes on polygon vertices, chain
 * vertices and a body's mass, and reports in words the first condition under which it would
 * assert. Each check returns an empty string when every step passes, so callers test only for
 * emptiness, and none changes the body it is given. The polygon check welds, wraps the hull, then
 * tests edges and area in that order, because each later step relies on what the earlier ones
 * guarantee.
 */
#include "SceneValidation.h"

#include <cmath>

namespace worldsnap {

namespace {

bool finiteVec(const b2Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

std::string countText(size_t n) {
    return std::to_string(n);
}

}  // namespace

std::string checkPolygon(const std::vector<b2Vec2>& vertices) {
    const size_t count = vertices.size();
    // The count is checked before welding because ps and hull hold at most b2_maxPolygonVertices
    // points; a longer list would overrun them.
    if (count < 3 || count > b2_maxPolygonVertices) {
        return "polygon has " + countText(count) + " vertices, needs 3 to " +
               std::to_string(b2_maxPolygonVertices);
    }
    for (const b2Vec2& v : vertices) {
        if (!finiteVec(v)) return "polygon has a vertex that is not finite";
    }

    // The same welding and gift-wrapping steps as the library, so that every point where it
    // would assert is found here first.
    const float weld = 0.5f * b2_linearSlop;
    b2Vec2 ps[b2_maxPolygonVertices];
    int n = 0;
    for (const b2Vec2& v : vertices) {
        bool unique = true;
        for (int j = 0; j < n; ++j) {
            // Squared distances avoid a square root; a point within half the slop of one already
            // kept is dropped, so the first of a close pair survives.
            if (b2DistanceSquared(v, ps[j]) < weld * weld) {
                unique = false;
                break;
            }
        }
        if (unique) ps[n++] = v;
    }
    // For example four input points forming two close pairs leave n at 2.
    if (n < 3) return "polygon has fewer than 3 distinct vertices";

    int i0 = 0;
    float x0 = ps[0].x;
    for (int i = 1; i < n; ++i) {
        const float x = ps[i].x;
        // The start is the point with the largest x, ties going to the smallest y, a point that
        // always lies on the hull.
        if (x > x0 || (x == x0 && ps[i].y < ps[i0].y)) {
            i0 = i;
            x0 = x;
        }
    }
    int hull[b2_maxPolygonVertices];
    int m = 0;
    int ih = i0;
    for (;;) {
        // Stops the wrap from overrunning hull when it does not get back to i0 within the array's
        // size.
        if (m >= b2_maxPolygonVertices) return "polygon has no proper convex hull";
        hull[m] = ih;
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            // ie must start at a point other than the current hull point, or r would be the zero
            // vector.
            if (ie == ih) {
                ie = j;
                continue;
            }
            const b2Vec2 r = ps[ie] - ps[hull[m]];
            const b2Vec2 v = ps[j] - ps[hull[m]];
            const float c = b2Cross(r, v);
            // A negative cross product means j lies clockwise of the current candidate, so it
            // replaces it; among collinear candidates the farther one wins.
            if (c < 0.0f) ie = j;
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) ie = j;
        }
        ++m;
        ih = ie;
        if (ie == i0) break;
    }
    // Collinear points make the wrap go to the far end and straight back, so m is 2.
    if (m < 3) return "polygon is degenerate (its points are collinear)";

    b2Vec2 hv[b2_maxPolygonVertices];
    for (int i = 0; i < m; ++i) hv[i] = ps[hull[i]];
    for (int i = 0; i < m; ++i) {
        const b2Vec2 edge = hv[i + 1 < m ? i + 1 : 0] - hv[i];
        if (!(edge.LengthSquared() > b2_epsilon * b2_epsilon)) {
            return "polygon has an edge of zero length";
        }
    }
    // Area as the library's centroid computation sums it.
    const b2Vec2 s = hv[0];
    // Since p1 is zero, each term is half the cross product of two vectors from hv[0], a fan of
    // triangles; a unit square traversed counterclockwise sums 0.5 + 0.5 = 1.
    float area = 0.0f;
    for (int i = 0; i < m; ++i) {
        const b2Vec2 p1 = hv[0] - s;
        const b2Vec2 p2 = hv[i] - s;
        const b2Vec2 p3 = i + 1 < m ? hv[i + 1] - s : hv[0] - s;
        const float d = b2Cross(p2 - p1, p3 - p1);
        area += 0.5f * d;
    }
    // Coordinates near the float limit can push the sum to infinity.
    if (!std::isfinite(area)) return "polygon is too large";
    // A clockwise hull would give a negative area, which fails here as well.
    if (!(area > b2_epsilon)) return "polygon has too small an area";
    return std::string();
}

std::string checkChain(const std::vector<b2Vec2>& vertices, bool loop) {
    const char* kind = loop ? "loop" : "chain";
    // A chain needs one segment, so 2 vertices; a loop needs 3.
    const size_t minimum = loop ? 3 : 2;
    if (vertices.size() < minimum) {
        return std::string(kind) + " has " + countText(vertices.size()) +
               " vertices, needs at least " + countText(minimum);
    }
    const float slop2 = b2_linearSlop * b2_linearSlop;
    for (size_t i = 1; i < vertices.size(); ++i) {
        // The negated test also refuses neighbours exactly the slop apart and repeated points; the
        // message names the pair, e.g. vertices 2 and 3.
        if (!(b2DistanceSquared(vertices[i - 1], vertices[i]) > slop2)) {
            return std::string(kind) + " vertices " + countText(i - 1) + " and " + countText(i) +
                   " are closer than the linear slop";
        }
    }
    // Closing the loop adds one more segment, from the last vertex back to the first.
    if (loop && !(b2DistanceSquared(vertices.back(), vertices.front()) > slop2)) {
        return "loop's last and first vertices are closer than the linear slop";
    }
    return std::string();
}

std::string checkFixtureMass(const b2Body* body, const b2Shape& shape, float density) {
    // Only a positive density on a dynamic body makes the library recompute the mass.
    if (body->GetType() != b2_dynamicBody || !(density > 0.0f)) return std::string();

    // Mirrors the body's mass reset: the new fixture heads the fixture list.
    float mass = 0.0f;
    float inertia = 0.0f;
    b2Vec2 localCenter(0.0f, 0.0f);
    // The new fixture's mass is summed first, before the existing list, because float sums depend
    // on their order.
    b2MassData md;
    shape.ComputeMass(&md, density);
    mass += md.mass;
    localCenter += md.mass * md.center;
    inertia += md.I;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        // Fixtures with zero density add no mass and are skipped.
        if (f->GetDensity() == 0.0f) continue;
        f->GetMassData(&md);
        mass += md.mass;
        localCenter += md.mass * md.center;
        inertia += md.I;
    }
    // Tested before any division, so an infinite sum is reported rather than carried on.
    if (!std::isfinite(mass) || !std::isfinite(inertia) || !finiteVec(localCenter)) {
        return "the body's mass would overflow";
    }
    // With zero total mass the centre is left at the summed value.
    if (mass > 0.0f) {
        const float invMass = 1.0f / mass;
        localCenter *= invMass;
    }
    // Fixed-rotation bodies never reach the inertia condition, so they are not refused for it.
    if (inertia > 0.0f && !body->IsFixedRotation()) {
        // Parallel-axis shift: mass 2 centred at (1, 0) with inertia 2.5 about the origin gives
        // 2.5 - 2 * 1 = 0.5 about the centre.
        const float centred = inertia - mass * b2Dot(localCenter, localCenter);
        if (!(centred > 0.0f)) {
            return "the body's rotational inertia about its centre of mass would not be positive";
        }
    }
    return std::string();
}

std::string checkMassData(const b2Body* body, const b2MassData& massData) {
    if (body->GetType() != b2_dynamicBody) return std::string();
    float mass = massData.mass;
    // A non-positive mass is checked as 1: mass 0, inertia 1 and centre (1, 0) give 1 - 1 = 0 and
    // are refused.
    if (mass <= 0.0f) mass = 1.0f;
    if (massData.I > 0.0f && !body->IsFixedRotation()) {
        const float centred = massData.I - mass * b2Dot(massData.center, massData.center);
        if (!(centred > 0.0f)) {
            return "rotational inertia about the centre of mass is not positive";
        }
    }
    return std::string();
}

}  // namespace worldsnap
