/*
 * Checks the WorldsnapImage record on its own: its defaults, where updateCorners puts the four
 * corners from center, angle, scale and its argument, and how updateUVs builds a four-point,
 * two-triangle mesh over them. It also checks how getAABB bounds the corners with or without a
 * body, and that copies own their arrays but share the body pointer. The remaining tests cover
 * strict render-order comparison, inert base hooks, and the 3x3 matrix helpers.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"

namespace {

const float kTol = 1e-5f;

void expectNear(b2Vec2 actual, float x, float y) {
    EXPECT_NEAR(actual.x, x, kTol);
    EXPECT_NEAR(actual.y, y, kTol);
}

TEST(ImageRecord, Defaults) {
    WorldsnapImage image;
    EXPECT_TRUE(image.name.empty());
    EXPECT_TRUE(image.file.empty());
    EXPECT_EQ(image.body, nullptr);
    EXPECT_EQ(image.center, b2Vec2(0, 0));
    EXPECT_EQ(image.angle, 0.0f);
    EXPECT_EQ(image.scale, 1.0f);
    EXPECT_FALSE(image.flip);
    EXPECT_EQ(image.opacity, 1.0f);
    EXPECT_EQ(image.filter, 1);
    EXPECT_EQ(image.renderOrder, 0.0f);
    EXPECT_EQ(image.numPoints, 0);
    EXPECT_EQ(image.numIndices, 0);
    // The three arrays start null with counts 0; updateUVs is what fills them.
    EXPECT_EQ(image.points, nullptr);
    EXPECT_EQ(image.uvCoords, nullptr);
    EXPECT_EQ(image.indices, nullptr);
    for (const b2Vec2& c : image.corners) EXPECT_EQ(c, b2Vec2(0, 0));
}

TEST(ImageRecord, UnitCornersAboutTheOrigin) {
    WorldsnapImage image;
    // With scale 1 and argument 1 the corners form the unit square on the origin,
    // counter-clockwise from the lower left.
    image.updateCorners(1);
    expectNear(image.corners[0], -0.5f, -0.5f);
    expectNear(image.corners[1], 0.5f, -0.5f);
    expectNear(image.corners[2], 0.5f, 0.5f);
    expectNear(image.corners[3], -0.5f, 0.5f);
}

TEST(ImageRecord, CornersRotateThenScaleThenMove) {
    WorldsnapImage image;
    image.scale = 3;
    image.angle = b2_pi / 2;
    image.center.Set(1, 2);
    // With argument 2 and scale 3 the half sizes are 3 along x and 1.5 along y; corner 0 at (-3,
    // -1.5) turned a quarter is (1.5, -3), then moved by the center is (2.5, -1).
    image.updateCorners(2);
    expectNear(image.corners[0], 2.5f, -1);
    expectNear(image.corners[1], 2.5f, 5);
    expectNear(image.corners[2], -0.5f, 5);
    expectNear(image.corners[3], -0.5f, -1);
}

TEST(ImageRecord, UpdateUVsBuildsTwoTrianglesAndReplacesOldArrays) {
    WorldsnapImage image;
    image.center.Set(1, 0);
    image.flip = true;  // not applied to texture coordinates
    image.updateUVs(2);
    image.updateUVs(2);  // old arrays released (ASan would report a leak)
    EXPECT_EQ(image.numPoints, 4);
    EXPECT_EQ(image.numIndices, 6);
    EXPECT_NE(image.points, nullptr);
    const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(image.uvCoords[i], uv[i]) << i;
    const uint16_t idx[6] = {0, 1, 2, 2, 3, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(image.indices[i], idx[i]) << i;
    // Points are the corners as updateCorners would place them.
    image.updateCorners(2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(image.points[2 * i], image.corners[i].x, kTol);
        EXPECT_NEAR(image.points[2 * i + 1], image.corners[i].y, kTol);
    }
    // With argument 2 the half width is 1, so corner 0 sits at x -1, moved by the center's 1 to 0.
    EXPECT_NEAR(image.points[0], 0.0f, kTol);
}

TEST(ImageRecord, AABBFollowsTheBody) {
    b2World world(b2Vec2(0, 0));
    b2BodyDef bd;
    bd.position.Set(10, 0);
    bd.angle = b2_pi;
    WorldsnapImage image;
    image.updateCorners(1);
    image.body = world.CreateBody(&bd);
    // The corners pass through the body's transform: turned by pi they still span ±0.5, then shift
    // to x 10.
    const b2AABB box = image.getAABB();
    expectNear(box.lowerBound, 9.5f, -0.5f);
    expectNear(box.upperBound, 10.5f, 0.5f);
}

TEST(ImageRecord, AABBWithoutBodyBoundsTheCorners) {
    WorldsnapImage image;
    image.corners[0].Set(-1, 2);
    image.corners[1].Set(3, 2);
    image.corners[2].Set(3, 7);
    image.corners[3].Set(-1, 5);
    const b2AABB box = image.getAABB();
    // Without a body the box bounds the corners as stored; corner 3's y of 5 sets neither bound.
    EXPECT_EQ(box.lowerBound, b2Vec2(-1, 2));
    EXPECT_EQ(box.upperBound, b2Vec2(3, 7));
}

TEST(ImageRecord, CopyIsDeepAndSharesTheBody) {
    WorldsnapImage source;
    source.name = "flame";
    source.file = "flame.bmp";
    source.renderOrder = 4;
    // The address is never dereferenced; it only shows that the copy keeps the same pointer.
    source.body = reinterpret_cast<b2Body*>(0x1000);
    source.updateCorners(1.5f);
    source.updateUVs(1.5f);
    WorldsnapImage copy(&source);
    EXPECT_EQ(copy.name, "flame");
    EXPECT_EQ(copy.file, "flame.bmp");
    EXPECT_EQ(copy.renderOrder, 4.0f);
    EXPECT_EQ(copy.body, source.body);
    EXPECT_EQ(copy.corners[2], source.corners[2]);
    ASSERT_EQ(copy.numPoints, 4);
    EXPECT_NE(copy.points, source.points);
    EXPECT_NE(copy.indices, source.indices);
    // Changing the source's points leaves the copy's alone, so the copy holds arrays of its own.
    source.points[0] = 99;
    EXPECT_NE(copy.points[0], 99.0f);
    EXPECT_EQ(copy.indices[5], 0);
}

TEST(ImageRecord, CopiesOfEmptyRecordsDestroyIndependently) {
    auto* source = new WorldsnapImage();
    auto* copy = new WorldsnapImage(source);
    WorldsnapImage assigned;
    assigned.updateUVs(1);
    // Assigning an empty record over one with arrays leaves it without points.
    assigned = *copy;
    EXPECT_EQ(assigned.numPoints, 0);
    delete source;
    delete copy;  // no array released twice (ASan would stop here)
    EXPECT_EQ(assigned.numIndices, 0);
}

TEST(ImageRecord, RenderOrderIsAStrictOrdering) {
    WorldsnapImage a, b;
    a.renderOrder = 1;
    b.renderOrder = 1;
    // Equal render orders compare false both ways, as a strict ordering for sorting needs.
    EXPECT_FALSE(WorldsnapImage_renderOrder_ascending(&a, &b));
    EXPECT_FALSE(WorldsnapImage_renderOrder_ascending(&b, &a));
    b.renderOrder = 2;
    EXPECT_TRUE(WorldsnapImage_renderOrder_ascending(&a, &b));
    EXPECT_FALSE(WorldsnapImage_renderOrder_ascending(&b, &a));
}

TEST(ImageRecord, BaseHooksDoNothing) {
    WorldsnapImage image;
    image.updateUVs(1);
    const WorldsnapImage before(&image);
    // The base loadImage returns false and render leaves the mesh as it was.
    EXPECT_FALSE(image.loadImage());
    image.render();
    EXPECT_EQ(image.numPoints, before.numPoints);
    EXPECT_EQ(image.points[3], before.points[3]);
}

TEST(ImageRecord, DestroyingThroughTheBaseRunsTheSubclassDestructor) {
    struct Counting : WorldsnapImage {
        explicit Counting(int& c) : count(c) {}
        ~Counting() override { ++count; }
        int& count;
    };
    int destroyed = 0;
    WorldsnapImage* image = new Counting(destroyed);
    // Deleting through a WorldsnapImage pointer reaches the subclass destructor, so that
    // destructor is virtual.
    delete image;
    EXPECT_EQ(destroyed, 1);
}

TEST(Matrices, SettersAndProducts) {
    b2Mat33 t, r, s;
    _setMat33Translation(t, b2Vec2(2, 3));
    _setMat33Rotation(r, b2_pi / 2);
    _setMat33Scale(s, 2, 4);
    expectNear(_b2Mul(t, b2Vec2(1, 1)), 3, 4);
    expectNear(_b2Mul(r, b2Vec2(1, 0)), 0, 1);
    expectNear(_b2Mul(s, b2Vec2(1, 1)), 2, 4);
    // The first operand acts first: scale, then translate.
    expectNear(_b2Mul(_b2Mul(s, t), b2Vec2(1, 1)), 4, 7);
    // Translate first then scale: (1, 1) moves to (3, 4), then x doubles and y quadruples to (6,
    // 16).
    expectNear(_b2Mul(_b2Mul(t, s), b2Vec2(1, 1)), 6, 16);
    const b2Mat33 m = _b2Mul(r, t);
    // The product keeps the affine bottom entries: ex.z stays 0 and ez.z stays 1.
    EXPECT_NEAR(m.ex.z, 0, kTol);
    EXPECT_NEAR(m.ez.z, 1, kTol);
}

}  // namespace
