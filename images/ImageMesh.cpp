/*
 * A mesh is drawable only when it has points, texture coordinates and indices, and every index
 * names an existing point.
 */
#include "ImageMesh.h"

bool IndicesWithinPoints(const WorldsnapImage& image) {
    for (int32_t i = 0; i < image.numIndices; ++i)
        if (image.indices[i] >= image.numPoints) return false;
    return true;
}

bool MeshDrawable(const WorldsnapImage& image) {
    return image.numIndices > 0 && image.numPoints > 0 && image.indices && image.points &&
           image.uvCoords && IndicesWithinPoints(image);
}
