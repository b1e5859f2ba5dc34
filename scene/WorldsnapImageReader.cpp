// Image entries of a scene. Images never reach the physics library, so their floats may be
// anything the file holds, NaN and infinities included; only the JSON kinds are checked.
#include <memory>

#include "EntryReader.h"
#include "ImageMesh.h"
#include "ReadContext.h"
#include "SceneValue.h"
#include "Worldsnap.h"
#include "WorldsnapImage.h"

using worldsnap::EntryReader;
using worldsnap::SceneValue;

namespace {

bool isIntegerKind(const SceneValue& v) {
    return v.kind() == SceneValue::Kind::Int ||
           (v.kind() == SceneValue::Kind::Uint && v.scalar().isInt());
}

}  // namespace

WorldsnapImage* Worldsnap::j2WorldsnapImage(const SceneValue& imageValue, ReadContext& ctx) {
    const std::string& place = ctx.place;  // unchanged while the entry is read
    const EntryReader e(imageValue, place);
    auto image = std::make_unique<WorldsnapImage>();
    const bool finiteOnly = false;

    if (isIntegerKind(e.raw("body"))) {
        const int index = e.raw("body").scalar().asInt();
        if (index >= 0) image->body = lookupBodyFromIndex(static_cast<unsigned>(index));
    }
    if (e.raw("name").isString()) image->name = e.raw("name").asString();
    if (e.raw("file").isString()) image->file = e.raw("file").asString();
    image->center = e.getVec("center", b2Vec2(0, 0), finiteOnly);
    image->angle = e.getFloat("angle", 0, finiteOnly);
    image->scale = e.getFloat("scale", 0, finiteOnly);
    image->aspectScale = e.getFloat("aspectScale", 1, finiteOnly);
    // A hand-written record without "opacity" is meant to be seen: the record's own default.
    image->opacity = e.getFloat("opacity", 1, finiteOnly);
    image->renderOrder = e.getFloat("renderOrder", 0, finiteOnly);
    if (e.raw("flip").isBool()) image->flip = e.raw("flip").asBool();
    if (isIntegerKind(e.raw("filter"))) image->filter = e.raw("filter").scalar().asInt();

    const std::vector<b2Vec2> corners = e.getVertices("corners", finiteOnly);
    for (size_t i = 0; i < 4; ++i)
        image->corners[i] = i < corners.size() ? corners[i] : b2Vec2(0, 0);

    const SceneValue vertexArray = e.raw("glVertexPointer");
    const SceneValue uvArray = e.raw("glTexCoordPointer");
    if (vertexArray.isArray() && uvArray.isArray() && vertexArray.size() == uvArray.size()) {
        const size_t n = vertexArray.size();
        image->numPoints = static_cast<int32_t>(n / 2);
        image->points = new float[n];
        image->uvCoords = new float[n];
        for (size_t i = 0; i < n; ++i) {
            image->points[i] = e.getArrayFloat(vertexArray, "glVertexPointer", i, finiteOnly);
            image->uvCoords[i] = e.getArrayFloat(uvArray, "glTexCoordPointer", i, finiteOnly);
        }
    }

    const SceneValue indexArray = e.raw("glDrawElements");
    if (indexArray.isArray()) {
        const size_t m = indexArray.size();
        image->numIndices = static_cast<int32_t>(m);
        image->indices = new uint16_t[m];
        for (size_t i = 0; i < m; ++i) {
            // Only scalars convert to an integer.
            const SceneValue element = indexArray[i];
            const Json::Value v = element.scalar();
            if (!element.isScalar() || !v.isConvertibleTo(Json::intValue))
                e.fail(worldsnap::indexed("glDrawElements", i), "is not an integer");
            image->indices[i] = static_cast<uint16_t>(v.asInt());
        }
        // A drawer reads points[index]; an index past the points would read outside them.
        if (!IndicesWithinPoints(*image)) {
            ctx.warn(place,
                     "\"glDrawElements\" refers to points the image does not have; "
                     "indices dropped");
            delete[] image->indices;
            image->indices = nullptr;
            image->numIndices = 0;
        }
    }
    return image.release();
}
