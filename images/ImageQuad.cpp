/*
 * Replaces an image's mesh with a two-triangle quad. The quad comes from the record's corners when
 * any is set, otherwise from its centre, angle and scale at the picture's aspect times the
 * record's aspect scale.
 */
#include "ImageQuad.h"

#include <cstdint>

bool HasOwnMesh(const WorldsnapImage& image) {
    return image.numPoints > 0 && image.points && image.uvCoords;
}

// All four corners at zero count as unset.
bool CornersSet(const WorldsnapImage& image) {
    for (const b2Vec2& c : image.corners)
        if (c.x != 0.0f || c.y != 0.0f) return true;
    return false;
}

void MakeQuadMesh(WorldsnapImage& image, float pictureAspect) {
    b2Vec2 quad[4];
    if (CornersSet(image)) {
        for (int i = 0; i < 4; ++i) quad[i] = image.corners[i];
    } else {
        // The record's own corners are left as the file had them.
        WorldsnapImage placed;
        placed.center = image.center;
        placed.angle = image.angle;
        placed.scale = image.scale;
        placed.updateCorners(pictureAspect * image.aspectScale);
        for (int i = 0; i < 4; ++i) quad[i] = placed.corners[i];
    }

    // The old arrays are freed here, so they must have come from new[] or be null.
    delete[] image.points;
    delete[] image.uvCoords;
    delete[] image.indices;
    image.numPoints = 4;
    image.numIndices = 6;
    image.points = new float[8];
    image.uvCoords = new float[8];
    image.indices = new uint16_t[6];
    // Corners run bottom-left, bottom-right, top-right, top-left.
    const float left = image.flip ? 1.0f : 0.0f;
    const float right = 1.0f - left;
    const float uv[8] = {left, 0, right, 0, right, 1, left, 1};
    // Two triangles, 0-1-2 and 2-3-0, share the diagonal from the bottom-left to the top-right
    // corner.
    static const uint16_t kIndices[6] = {0, 1, 2, 2, 3, 0};
    for (int i = 0; i < 4; ++i) {
        image.points[2 * i] = quad[i].x;
        image.points[2 * i + 1] = quad[i].y;
    }
    for (int i = 0; i < 8; ++i) image.uvCoords[i] = uv[i];
    for (int i = 0; i < 6; ++i) image.indices[i] = kIndices[i];
}
