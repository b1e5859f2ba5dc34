// Image entries of a written scene.
#include "Worldsnap.h"
#include "WorldsnapImage.h"
#include "WriterKeys.h"

using worldsnap::key;

// Each field goes under its own key, but aspectScale is left out at 1 and flip is left out when
// false, matching what the reader ends with when those keys are missing.
Json::Value Worldsnap::b2j(WorldsnapImage* image) {
    Json::Value imageValue(Json::objectValue);
    // An image with no body is written as -1, which the reader leaves without a body because it
    // takes only indices of 0 or more.
    imageValue[key("body")] = image->body ? lookupBodyIndex(image->body) : -1;
    if (!image->name.empty()) imageValue[key("name")] = image->name;
    if (!image->file.empty()) imageValue[key("file")] = image->file;
    encodeVector(image->center, imageValue[key("center")]);
    encodeFloat(image->angle, imageValue[key("angle")]);
    encodeFloat(image->scale, imageValue[key("scale")]);
    // Left out at 1, the reader's default for a missing "aspectScale", so a read gives 1 back.
    if (image->aspectScale != 1) encodeFloat(image->aspectScale, imageValue[key("aspectScale")]);
    if (image->flip) imageValue[key("flip")] = true;
    encodeFloat(image->opacity, imageValue[key("opacity")]);
    imageValue[key("filter")] = image->filter;
    encodeFloat(image->renderOrder, imageValue[key("renderOrder")]);
    for (int i = 0; i < 4; ++i) encodeVertex(image->corners[i], imageValue[key("corners")], i);

    // Arrays of a damaged record (null with a positive count) are written as empty.
    if (image->points && image->uvCoords && image->numPoints > 0) {
        Json::Value& points = imageValue[key("glVertexPointer")];
        Json::Value& uvs = imageValue[key("glTexCoordPointer")];
        // Each point is an x and a y, so the loop covers 2 * numPoints floats: 3 points write 6
        // entries in each array, and the reader sets numPoints to half the array length.
        for (int i = 0; i < 2 * image->numPoints; ++i) {
            const auto at = static_cast<Json::ArrayIndex>(i);
            encodeArrayFloat(image->points[i], points[at]);
            encodeArrayFloat(image->uvCoords[i], uvs[at]);
        }
    }
    if (image->indices && image->numIndices > 0) {
        Json::Value& indices = imageValue[key("glDrawElements")];
        for (int j = 0; j < image->numIndices; ++j)
            indices[static_cast<Json::ArrayIndex>(j)] = static_cast<Json::UInt>(image->indices[j]);
    }
    return imageValue;
}
