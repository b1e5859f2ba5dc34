/*
 * Holds an image overlay record: a named picture file, its placement (centre, angle, scale), its
 * four corners and an optional triangle mesh in three owned arrays that copies duplicate deeply.
 * updateCorners and updateUVs derive the corners and a two-triangle quad from the placement.
 * getAABB boxes the corners in the attached body's frame. loadImage and render do nothing here;
 * they are for a derived drawable to override. The 3×3 matrix helpers at the end treat a b2Mat33
 * as columns ex, ey, ez, with ez holding the translation, and apply it to points taken as (x, y,
 * 1).
 */
#include "WorldsnapImage.h"

#include <cmath>
#include <utility>

namespace {

// Corners of the unrotated, unscaled quad: one unit high and aspect units wide.
void localCorners(float aspect, b2Vec2 out[4]) {
    // For example, aspect 2 gives corners from (-1, -0.5) to (1, 0.5): counter-clockwise from
    // bottom left.
    const float h = 0.5f * aspect;
    out[0].Set(-h, -0.5f);
    out[1].Set(h, -0.5f);
    out[2].Set(h, 0.5f);
    out[3].Set(-h, 0.5f);
}

// The unit corners turned by the image's angle, scaled and moved to its centre.
void placedCorners(float angle, float scale, const b2Vec2& center, float aspect, b2Vec2 out[4]) {
    b2Vec2 local[4];
    localCorners(aspect, local);
    b2Mat33 r, s;
    _setMat33Rotation(r, angle);
    _setMat33Scale(s, scale, scale);
    // Rotation is applied first, then the uniform scale; with equal factors the order does not
    // change the result.
    const b2Mat33 m = _b2Mul(r, s);
    // For example, angle 0, scale 1, centre (1, 1) and aspect 2 place the corners at (0, 0.5), (2,
    // 0.5), (2, 1.5) and (0, 1.5).
    for (int i = 0; i < 4; ++i) out[i] = _b2Mul(m, local[i]) + center;
}

}  // namespace

WorldsnapImage::WorldsnapImage()
    : body(nullptr),
      center(0, 0),
      angle(0),
      scale(1),
      aspectScale(1),
      flip(false),
      opacity(1),
      filter(1),
      renderOrder(0),
      numPoints(0),
      points(nullptr),
      uvCoords(nullptr),
      numIndices(0),
      indices(nullptr) {
    for (b2Vec2& c : corners) c.SetZero();
}

// A null record gives the default one.
WorldsnapImage::WorldsnapImage(const WorldsnapImage* other) : WorldsnapImage() {
    if (other) copyFrom(*other);
}

WorldsnapImage::WorldsnapImage(const WorldsnapImage& other) : WorldsnapImage() {
    copyFrom(other);
}

WorldsnapImage& WorldsnapImage::operator=(const WorldsnapImage& other) {
    // Without the self test, releaseArrays would free the very arrays copyFrom is about to read.
    if (this != &other) {
        releaseArrays();
        copyFrom(other);
    }
    return *this;
}

WorldsnapImage::~WorldsnapImage() {
    releaseArrays();
}

// The arrays must already be released or null, since they are overwritten without being freed. The
// body pointer is shared, not copied.
void WorldsnapImage::copyFrom(const WorldsnapImage& other) {
    name = other.name;
    file = other.file;
    body = other.body;
    center = other.center;
    angle = other.angle;
    scale = other.scale;
    aspectScale = other.aspectScale;
    flip = other.flip;
    opacity = other.opacity;
    filter = other.filter;
    renderOrder = other.renderOrder;
    for (int i = 0; i < 4; ++i) corners[i] = other.corners[i];

    // A negative count from a damaged record copies as an empty mesh.
    const int pointCount = other.numPoints > 0 ? other.numPoints : 0;
    const int indexCount = other.numIndices > 0 ? other.numIndices : 0;
    numPoints = pointCount;
    numIndices = indexCount;
    // Even a zero count allocates (zero-length) arrays, so after a copy the pointers are non-null.
    points = new float[2 * pointCount];
    uvCoords = new float[2 * pointCount];
    indices = new uint16_t[indexCount];
    for (int i = 0; i < 2 * pointCount; ++i) {
        // A source with a count but no array copies as zeros rather than reading through null.
        points[i] = other.points ? other.points[i] : 0.0f;
        uvCoords[i] = other.uvCoords ? other.uvCoords[i] : 0.0f;
    }
    for (int i = 0; i < indexCount; ++i) indices[i] = other.indices ? other.indices[i] : 0;
}

void WorldsnapImage::releaseArrays() {
    delete[] points;
    delete[] uvCoords;
    delete[] indices;
    // The pointers are nulled so a second release, or the destructor after an explicit release,
    // deletes nothing twice.
    points = nullptr;
    uvCoords = nullptr;
    indices = nullptr;
}

// The base record has no picture to load; the GL drawable overrides this.
bool WorldsnapImage::loadImage() {
    return false;
}

void WorldsnapImage::render() {}

void WorldsnapImage::updateCorners(float aspect) {
    placedCorners(angle, scale, center, aspect, corners);
}

// Replaces any mesh with the placed quad: four points, texture coordinates (0, 0) to (1, 1) at
// corners 0 to 3, and the triangles 0-1-2 and 2-3-0.
void WorldsnapImage::updateUVs(float aspect) {
    b2Vec2 placed[4];
    placedCorners(angle, scale, center, aspect, placed);

    releaseArrays();
    numPoints = 4;
    numIndices = 6;
    points = new float[2 * numPoints];
    uvCoords = new float[2 * numPoints];
    indices = new uint16_t[numIndices];

    static const float kUV[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    static const uint16_t kIndices[6] = {0, 1, 2, 2, 3, 0};
    for (int i = 0; i < 4; ++i) {
        points[2 * i] = placed[i].x;
        points[2 * i + 1] = placed[i].y;
    }
    for (int i = 0; i < 8; ++i) uvCoords[i] = kUV[i];
    for (int i = 0; i < 6; ++i) indices[i] = kIndices[i];
}

// The corners are in the body's frame, so they must have been set (updateCorners) first; all-zero
// corners give a box collapsed to the body's position.
b2AABB WorldsnapImage::getAABB() {
    b2Mat33 m;
    if (body) {
        b2Mat33 r, t;
        _setMat33Rotation(r, body->GetAngle());
        _setMat33Translation(t, body->GetPosition());
        // Rotation is applied before translation: body angle 90° and position (5, 0) send corner
        // (1, 0) to (0, 1) and then to (5, 1).
        m = _b2Mul(r, t);
    } else {
        // Without a body, a unit scale is the identity, so the corners are boxed as they stand.
        _setMat33Scale(m, 1, 1);
    }
    // This is the largest finite float. The box starts inverted, so the first corner sets both
    // bounds.
    const float big = 3.4028235e38f;
    b2AABB box;
    box.lowerBound.Set(big, big);
    box.upperBound.Set(-big, -big);
    for (const b2Vec2& c : corners) {
        const b2Vec2 p = _b2Mul(m, c);
        box.lowerBound = b2Min(box.lowerBound, p);
        box.upperBound = b2Max(box.upperBound, p);
    }
    return box;
}

// A strict less-than, as std::sort needs. Records with equal renderOrder keep no guaranteed order
// between them.
bool WorldsnapImage_renderOrder_ascending(const WorldsnapImage* a, const WorldsnapImage* b) {
    return a->renderOrder < b->renderOrder;
}

void _setMat33Translation(b2Mat33& mat, b2Vec2 t) {
    mat.ex.Set(1, 0, 0);
    mat.ey.Set(0, 1, 0);
    // The translation sits in column ez, which multiplies the implied 1 of a point.
    mat.ez.Set(t.x, t.y, 1);
}

// Counter-clockwise by `angle` radians: ex, the image of (1, 0), is (cos, sin).
void _setMat33Rotation(b2Mat33& mat, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    mat.ex.Set(c, s, 0);
    mat.ey.Set(-s, c, 0);
    mat.ez.Set(0, 0, 1);
}

void _setMat33Scale(b2Mat33& mat, float xfactor, float yfactor) {
    mat.ex.Set(xfactor, 0, 0);
    mat.ey.Set(0, yfactor, 0);
    mat.ez.Set(0, 0, 1);
}

b2Vec2 _b2Mul(const b2Mat33& m, const b2Vec2& v) {
    // Columns ex, ey, ez; entries x, y are rows 1 and 2.
    return b2Vec2(m.ex.x * v.x + m.ey.x * v.y + m.ez.x, m.ex.y * v.x + m.ey.y * v.y + m.ez.y);
}

b2Mat33 _b2Mul(const b2Mat33& a, const b2Mat33& b) {
    // Each column of the result is b applied to the matching column of a, so a acts first.
    auto apply = [&b](const b2Vec3& c) {
        return b2Vec3(b.ex.x * c.x + b.ey.x * c.y + b.ez.x * c.z,
                      b.ex.y * c.x + b.ey.y * c.y + b.ez.y * c.z,
                      b.ex.z * c.x + b.ey.z * c.y + b.ez.z * c.z);
    };
    return b2Mat33(apply(a.ex), apply(a.ey), apply(a.ez));
}
