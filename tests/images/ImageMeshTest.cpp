// The checks a record's mesh passes before it is drawn or kept: an index must name one of the
// record's points, and a drawable mesh has points, texture coordinates and indices.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ImageMesh.h"

namespace {

struct MeshCase {
    const char* what;
    int points;  // with texture coordinates unless noUVs
    std::vector<uint16_t> indices;
    bool noUVs;
    bool withinPoints;
    bool drawable;
};

WorldsnapImage recordFor(const MeshCase& c) {
    WorldsnapImage image;
    image.numPoints = c.points;
    if (c.points > 0) {
        image.points = new float[2 * c.points]();
        if (!c.noUVs) image.uvCoords = new float[2 * c.points]();
    }
    image.numIndices = static_cast<int32_t>(c.indices.size());
    if (!c.indices.empty()) {
        image.indices = new uint16_t[c.indices.size()];
        for (size_t i = 0; i < c.indices.size(); ++i) image.indices[i] = c.indices[i];
    }
    return image;
}

TEST(ImageMesh, IndicesMustNameItsPointsAndADrawableMeshHasEveryArray) {
    const MeshCase cases[] = {
        {"a quad", 4, {0, 1, 2, 2, 3, 0}, false, true, true},
        {"the last point", 3, {0, 1, 2}, false, true, true},
        {"one past the last point", 3, {0, 1, 3}, false, false, false},
        {"far past the points", 3, {0, 1, 65535}, false, false, false},
        {"no points", 0, {0, 1, 2}, false, false, false},
        {"no indices", 4, {}, false, true, false},
        {"nothing at all", 0, {}, false, true, false},
        {"no texture coordinates", 4, {0, 1, 2}, true, true, false},
    };
    for (const MeshCase& c : cases) {
        SCOPED_TRACE(c.what);
        const WorldsnapImage image = recordFor(c);
        EXPECT_EQ(IndicesWithinPoints(image), c.withinPoints);
        EXPECT_EQ(MeshDrawable(image), c.drawable);
    }
}

}  // namespace
