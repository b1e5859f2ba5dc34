// The OpenGL image renderer in a real GL context (private Xvfb, Mesa's software renderer): draws
// into a 200 × 200 window showing the world from (-2, -2) to (6, 6), 25 pixels per unit, and reads
// the pixels back.
#include <GL/gl.h>
#include <box2d/box2d.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BmpBuilder.h"
#include "GlTestWindow.h"
#include "WorldsnapImage_OpenGL.h"

namespace {

constexpr int kWindowSize = 200;
constexpr float kViewMin = -2.0f, kViewMax = 6.0f;

const Rgb kRed = {255, 0, 0}, kGreen = {0, 255, 0}, kBlue = {0, 0, 255}, kWhite = {255, 255, 255},
          kBlack = {0, 0, 0};

// Number of live texture names among the first few thousand.
int liveTextures() {
    int live = 0;
    for (GLuint name = 1; name < 4096; ++name) live += glIsTexture(name) ? 1 : 0;
    return live;
}

class ImageRenderer : public ::testing::Test {
protected:
    void SetUp() override {
        GlTestWindow::Open(kWindowSize, kWindowSize, "image renderer test");
        GlTestWindow::ClearAndShow(kViewMin, kViewMax, kViewMin, kViewMax);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glColor4f(1, 1, 1, 1);
    }

    void TearDown() override {
        for (const auto& p : files) std::remove(p.c_str());
    }

    std::string writeBitmap(const std::string& name, const Bytes& bytes) {
        const std::string path = ::testing::TempDir() + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        files.push_back(path);
        return path;
    }

    // 2 × 2, 24 bits, bottom row first: red, green / blue, white.
    std::string quadrantsBitmap(const std::string& name = "quadrants.bmp") {
        return writeBitmap(name,
                           BmpBuilder(2, 2, 24)
                               .data({0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0})
                               .bytes());
    }
    // 2 × 1: black, white.
    std::string blackWhiteBitmap() {
        return writeBitmap("black_white.bmp",
                           BmpBuilder(2, 1, 24).data({0, 0, 0, 255, 255, 255, 0, 0}).bytes());
    }

    // A record whose mesh is the square of side `size` centred on (cx, cy), texture coordinates
    // (0, 0) to (1, 1) from its bottom-left corner, two triangles.
    static WorldsnapImage squareRecord(const std::string& file, float cx, float cy,
                                       float size = 1.0f) {
        WorldsnapImage r;
        r.file = file;
        const float h = size / 2;
        r.numPoints = 4;
        r.points = new float[8]{cx - h, cy - h, cx + h, cy - h, cx + h, cy + h, cx - h, cy + h};
        r.uvCoords = new float[8]{0, 0, 1, 0, 1, 1, 0, 1};
        r.numIndices = 6;
        r.indices = new uint16_t[6]{0, 1, 2, 2, 3, 0};
        r.corners[0] = b2Vec2(cx - h, cy - h);
        r.corners[1] = b2Vec2(cx + h, cy - h);
        r.corners[2] = b2Vec2(cx + h, cy + h);
        r.corners[3] = b2Vec2(cx - h, cy + h);
        return r;
    }

    std::vector<std::string> files;
};

TEST_F(ImageRenderer, MeshFollowsTheBodyTransform) {
    b2World world(b2Vec2(0, 0));
    b2BodyDef def;
    def.position.Set(2, 3);
    def.angle = b2_pi / 2;
    b2Body* body = world.CreateBody(&def);

    WorldsnapImage record = squareRecord(quadrantsBitmap(), 1, 0);  // around mesh point (1, 0)
    record.body = body;
    record.filter = 0;
    WorldsnapImage_OpenGL image(&record);
    ASSERT_NE(image.textureId, 0u);
    image.render();
    glFinish();

    // Mesh point (1, 0) lands on (2, 4); the mesh's x axis now points up the world's y axis, so
    // the picture's bottom-left (red) is at the lower right of the drawn square.
    EXPECT_EQ(GlTestWindow::PixelAt(2.25f, 3.75f), kRed);
    EXPECT_EQ(GlTestWindow::PixelAt(2.25f, 4.25f), kGreen);
    EXPECT_EQ(GlTestWindow::PixelAt(1.75f, 3.75f), kBlue);
    EXPECT_EQ(GlTestWindow::PixelAt(1.75f, 4.25f), kWhite);
    EXPECT_EQ(GlTestWindow::PixelAt(3.0f, 3.0f),
              kBlack);  // where the mesh would be without the rotation
    EXPECT_EQ(GlTestWindow::PixelAt(2.6f, 4.0f), kBlack);  // outside the square
}

TEST_F(ImageRenderer, MeshWithoutBodyIsInWorldCoordinates) {
    WorldsnapImage record = squareRecord(quadrantsBitmap(), 1, 0);
    record.filter = 0;
    WorldsnapImage_OpenGL image(&record);
    image.render();
    glFinish();
    EXPECT_EQ(GlTestWindow::PixelAt(0.75f, -0.25f),
              kRed);  // bottom row of the bitmap at the bottom: upright
    EXPECT_EQ(GlTestWindow::PixelAt(1.25f, -0.25f), kGreen);
    EXPECT_EQ(GlTestWindow::PixelAt(0.75f, 0.25f), kBlue);
    EXPECT_EQ(GlTestWindow::PixelAt(1.25f, 0.25f), kWhite);
    EXPECT_EQ(GlTestWindow::PixelAt(2.0f, 4.0f), kBlack);
}

struct FilterCase {
    int filter;
    GLint magnification;
};

class ImageFilter : public ImageRenderer, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(ImageFilter, OnlyFilterOneMagnifiesLinearly) {
    WorldsnapImage record = squareRecord(blackWhiteBitmap(), 2, 2, 4);  // 100 pixels wide
    record.filter = GetParam().filter;
    WorldsnapImage_OpenGL image(&record);
    ASSERT_NE(image.textureId, 0u);

    GLint mag = 0, min = 0;
    glBindTexture(GL_TEXTURE_2D, image.textureId);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
    EXPECT_EQ(mag, GetParam().magnification);
    EXPECT_EQ(min, GL_LINEAR);

    image.render();
    glFinish();
    // At u = 0.45, between the two texel centres (0.25 and 0.75): nearest gives black, linear a
    // grey of about 40 %.
    const int grey = GlTestWindow::PixelAt(0.0f + 0.45f * 4, 2.0f).r;
    if (GetParam().magnification == GL_LINEAR) {
        EXPECT_NEAR(grey, 102, 12);
    } else {
        EXPECT_EQ(grey, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Filters, ImageFilter,
                         ::testing::Values(FilterCase{1, GL_LINEAR}, FilterCase{0, GL_NEAREST},
                                           FilterCase{2, GL_NEAREST}),
                         [](const auto& info) {
                             return "Filter" + std::to_string(info.param.filter);
                         });

TEST(CheckFileExtension, ComparesTheTailByteForByte) {
    EXPECT_TRUE(checkFileExtension("smoke.bmp", ".bmp"));
    EXPECT_TRUE(checkFileExtension("x.BMP", ".BMP"));
    EXPECT_FALSE(checkFileExtension("x.Bmp", ".bmp"));
    EXPECT_FALSE(checkFileExtension("x.Bmp", ".BMP"));
    EXPECT_FALSE(checkFileExtension(".bmp", ".bmp"));  // the name must be longer
    EXPECT_FALSE(checkFileExtension("bmp", ".bmp"));
    EXPECT_FALSE(checkFileExtension("x.bmp.png", ".bmp"));
    EXPECT_FALSE(checkFileExtension("", ""));
}

TEST_F(ImageRenderer, ExtensionRulesDecideSilently) {
    const Bytes bitmap = BmpBuilder(1, 1, 24).data({0, 0, 255, 0}).bytes();
    struct Case {
        std::string file;
        bool loads;
    };
    const std::vector<Case> cases = {
        {writeBitmap("x.bmp", bitmap), true},
        {writeBitmap("x.BMP", bitmap), true},
        {writeBitmap("x.Bmp", bitmap), false},  // a real bitmap, refused for its name
        {".bmp", false},
    };
    for (const Case& c : cases) {
        WorldsnapImage record = squareRecord(c.file, 0, 0);
        ::testing::internal::CaptureStdout();
        WorldsnapImage_OpenGL image(&record);
        std::fflush(stdout);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << c.file;
        EXPECT_EQ(image.textureId != 0, c.loads) << c.file;
        EXPECT_EQ(image.loadImage(), c.loads) << c.file;
    }
}

TEST_F(ImageRenderer, MissingBitmapPrintsItsPathAndDrawsUntextured) {
    const std::string missing = ::testing::TempDir() + "no_such_picture.bmp";
    WorldsnapImage record = squareRecord(missing, 1, 1);
    ::testing::internal::CaptureStdout();
    WorldsnapImage_OpenGL image(&record);
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Could not load image file '" + missing + "'\n");
    EXPECT_EQ(image.textureId, 0u);

    glColor3f(0, 1, 0);
    image.render();
    glFinish();
    EXPECT_EQ(GlTestWindow::PixelAt(1, 1), kGreen);
    EXPECT_EQ(GlTestWindow::PixelAt(2, 2), kBlack);
}

TEST_F(ImageRenderer, ReloadKeepsOneLiveTextureAndDestructionFreesIt) {
    const int before = liveTextures();
    WorldsnapImage record = squareRecord(quadrantsBitmap(), 0, 0);
    {
        WorldsnapImage_OpenGL image(&record);
        const GLuint first = image.textureId;
        ASSERT_NE(first, 0u);
        ASSERT_TRUE(image.loadImage());
        EXPECT_NE(image.textureId, 0u);
        EXPECT_EQ(liveTextures(), before + 1);

        image.file = ::testing::TempDir() + "gone.bmp";  // a failed reload keeps none
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(image.loadImage());
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(image.textureId, 0u);
        EXPECT_EQ(liveTextures(), before);

        image.file = record.file;
        ASSERT_TRUE(image.loadImage());
        EXPECT_EQ(liveTextures(), before + 1);
    }
    EXPECT_EQ(liveTextures(), before);
}

TEST_F(ImageRenderer, RecordsNamingOnePictureShareOneTextureUntilTheLastGoes) {
    const int before = liveTextures();
    WorldsnapImage record = squareRecord(quadrantsBitmap(), 0, 0);
    {
        std::vector<std::unique_ptr<WorldsnapImage_OpenGL>> images;
        for (int i = 0; i < 10; ++i)
            images.push_back(std::make_unique<WorldsnapImage_OpenGL>(&record));
        EXPECT_EQ(liveTextures(), before + 1);
        for (const auto& image : images) EXPECT_EQ(image->textureId, images[0]->textureId);
        // Another filter shares the texture too: one decode serves every filter.
        WorldsnapImage nearest = record;
        nearest.filter = 1 - record.filter;
        WorldsnapImage_OpenGL other(&nearest);
        EXPECT_EQ(other.textureId, images[0]->textureId);
        EXPECT_EQ(liveTextures(), before + 1);
        images.resize(3);
        EXPECT_EQ(liveTextures(), before + 1);
        EXPECT_NE(glIsTexture(images[0]->textureId), GL_FALSE);
    }
    EXPECT_EQ(liveTextures(), before);
    EXPECT_EQ(SharedTextureCount(), 0);
}

// A scene naming one picture four ways (its name, "./name", "sub/../name", another filter) used
// to decode it four times. Now it is one texture, and each image still draws with its own filter.
TEST_F(ImageRenderer, EverySpellingOfAPictureAndEveryFilterShareOneDecode) {
    const std::string dir = ::testing::TempDir() + "four_ways_" + std::to_string(getpid());
    std::filesystem::create_directories(dir + "/sub");
    const std::string picture = dir + "/bw.bmp";
    std::ofstream(picture, std::ios::binary) << std::string(
        reinterpret_cast<const char*>(
            BmpBuilder(2, 1, 24).data({0, 0, 0, 255, 255, 255, 0, 0}).bytes().data()),
        62);
    const int before = liveTextures();
    {
        WorldsnapImage linear = squareRecord("bw.bmp", 2, 4.5f, 4), dot = linear, sub = linear;
        linear.filter = 1;
        dot.file = "./bw.bmp";
        sub.file = "sub/../bw.bmp";
        WorldsnapImage nearest = squareRecord("bw.bmp", 2, 0.5f, 4);
        nearest.filter = 0;
        std::vector<std::unique_ptr<WorldsnapImage_OpenGL>> images;
        for (const WorldsnapImage* r : {&linear, &dot, &sub, &nearest})
            images.push_back(std::make_unique<WorldsnapImage_OpenGL>(r, dir));
        for (const auto& image : images) EXPECT_EQ(image->textureId, images[0]->textureId);
        EXPECT_NE(images[0]->textureId, 0u);
        EXPECT_EQ(liveTextures(), before + 1);
        EXPECT_EQ(SharedTextureCount(), 1);

        images[0]->render();  // linear, above
        images[3]->render();  // nearest, below
        glFinish();
        EXPECT_NEAR(GlTestWindow::PixelAt(0.45f * 4, 4.5f).r, 102, 12);
        EXPECT_EQ(GlTestWindow::PixelAt(0.45f * 4, 0.5f).r, 0);
    }
    EXPECT_EQ(liveTextures(), before);
    std::filesystem::remove_all(dir);
}

TEST_F(ImageRenderer, AMissingPictureIsReportedOnceHoweverManyRecordsNameIt) {
    const std::string missing = ::testing::TempDir() + "missing_for_many.bmp";
    WorldsnapImage record = squareRecord(missing, 1, 1);
    ::testing::internal::CaptureStdout();
    {
        std::vector<std::unique_ptr<WorldsnapImage_OpenGL>> images;
        for (int i = 0; i < 5; ++i)
            images.push_back(std::make_unique<WorldsnapImage_OpenGL>(&record));
        for (const auto& image : images) EXPECT_EQ(image->textureId, 0u);
    }
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Could not load image file '" + missing + "'\n");
}

struct StateCase {
    bool textureOn, blendOn, vertexArrayOn, texCoordArrayOn;
};

class ImageRenderState : public ImageRenderer, public ::testing::WithParamInterface<StateCase> {};

TEST_P(ImageRenderState, RestoresMatrixAndArraysDisablesTexturingLeavesBlending) {
    const StateCase s = GetParam();
    b2World world(b2Vec2(0, 0));
    b2BodyDef def;
    def.position.Set(1, 1);
    def.angle = 0.5f;
    WorldsnapImage record = squareRecord(quadrantsBitmap(), 0, 0);
    record.body = world.CreateBody(&def);
    WorldsnapImage_OpenGL image(&record);

    glTranslatef(0.5f, 0.25f, 0);
    glPushMatrix();
    glRotatef(10, 0, 0, 1);
    s.textureOn ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
    s.blendOn ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    s.vertexArrayOn ? glEnableClientState(GL_VERTEX_ARRAY) : glDisableClientState(GL_VERTEX_ARRAY);
    s.texCoordArrayOn ? glEnableClientState(GL_TEXTURE_COORD_ARRAY)
                      : glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    static const float callerVertices[2] = {0, 0};
    glVertexPointer(2, GL_FLOAT, 0, callerVertices);

    GLint depthBefore = 0;
    std::array<GLfloat, 16> matrixBefore{}, matrixAfter{};
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    glGetFloatv(GL_MODELVIEW_MATRIX, matrixBefore.data());

    image.render();

    GLint depthAfter = 0;
    GLvoid* pointerAfter = nullptr;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    glGetFloatv(GL_MODELVIEW_MATRIX, matrixAfter.data());
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointerAfter);
    EXPECT_EQ(depthAfter, depthBefore);
    EXPECT_EQ(matrixAfter, matrixBefore);
    EXPECT_EQ(glIsEnabled(GL_VERTEX_ARRAY) == GL_TRUE, s.vertexArrayOn);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_COORD_ARRAY) == GL_TRUE, s.texCoordArrayOn);
    EXPECT_EQ(pointerAfter, callerVertices);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glPopMatrix();
}

INSTANTIATE_TEST_SUITE_P(States, ImageRenderState,
                         ::testing::Values(StateCase{false, false, false, false},
                                           StateCase{true, true, true, true},
                                           StateCase{true, false, true, false}));

TEST_F(ImageRenderer, RenderUsingArraysLeavesBothArraysDisabled) {
    WorldsnapImage record = squareRecord(quadrantsBitmap(), 1, 1);
    WorldsnapImage_OpenGL image(&record);
    glEnableClientState(GL_VERTEX_ARRAY);
    glColor3f(0, 0, 1);
    image.renderUsingArrays();  // no texture enabled: drawn in the current colour
    glFinish();
    EXPECT_EQ(GlTestWindow::PixelAt(1, 1), kBlue);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
}

TEST_F(ImageRenderer, CornersMirrorWithFlipButTheMeshDoesNot) {
    for (bool flip : {false, true}) {
        SCOPED_TRACE(flip ? "flipped" : "not flipped");
        glClear(GL_COLOR_BUFFER_BIT);
        WorldsnapImage record = squareRecord(blackWhiteBitmap(), 2, 2, 4);
        record.filter = 0;
        record.flip = flip;
        WorldsnapImage_OpenGL image(&record);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, image.textureId);
        image.renderUsingCorners();
        glDisable(GL_TEXTURE_2D);
        glFinish();
        EXPECT_EQ(GlTestWindow::PixelAt(0.5f, 2), flip ? kWhite : kBlack);  // near corners[0]
        EXPECT_EQ(GlTestWindow::PixelAt(3.5f, 2), flip ? kBlack : kWhite);  // near corners[1]

        glClear(GL_COLOR_BUFFER_BIT);
        image.render();
        glFinish();
        EXPECT_EQ(GlTestWindow::PixelAt(0.5f, 2), kBlack);
        EXPECT_EQ(GlTestWindow::PixelAt(3.5f, 2), kWhite);
    }
}

TEST_F(ImageRenderer, EmptyOrInconsistentMeshDrawsNothing) {
    const std::string file = quadrantsBitmap();
    WorldsnapImage empty;
    empty.file = file;
    WorldsnapImage badIndex = squareRecord(file, 1, 1);
    badIndex.indices[4] = 4;  // one past the last vertex
    for (const WorldsnapImage* record : {&empty, &badIndex}) {
        WorldsnapImage_OpenGL image(record);
        glClear(GL_COLOR_BUFFER_BIT);
        image.render();
        glFinish();
        EXPECT_EQ(GlTestWindow::PixelAt(1, 1), kBlack);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

}  // namespace
