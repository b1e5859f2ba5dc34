// The OpenGL image renderer in a real GL context (private Xvfb, Mesa's software renderer): draws
// into a 200 × 200 window showing the world from (-2, -2) to (6, 6), 25 pixels per unit, and reads
// the pixels back.
#include <GL/gl.h>
#include <box2d/box2d.h>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BmpBuilder.h"
#include "GlTestWindow.h"
#include "PictureWriters.h"
#include "PngWriter.h"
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

// The content decides, not the name: a bitmap loads under any name, silently; a record without
// a file has no texture and says so in loadError.
TEST_F(ImageRenderer, TheNameDoesNotDecide) {
    const Bytes bitmap = BmpBuilder(1, 1, 24).data({0, 0, 255, 0}).bytes();
    struct Case {
        std::string file;
        bool loads;
    };
    const std::vector<Case> cases = {
        {writeBitmap("x.bmp", bitmap), true},
        {writeBitmap("x.BMP", bitmap), true},
        {writeBitmap("x.Bmp", bitmap), true},
        {writeBitmap("x.picture", bitmap), true},
        {"", false},
    };
    for (const Case& c : cases) {
        WorldsnapImage record = squareRecord(c.file, 0, 0);
        ::testing::internal::CaptureStderr();
        WorldsnapImage_OpenGL image(&record);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.file;
        EXPECT_EQ(image.textureId != 0, c.loads) << c.file;
        EXPECT_EQ(image.loadImage(), c.loads) << c.file;
        EXPECT_EQ(image.loadError.empty(), c.loads) << image.loadError;
    }
}

TEST_F(ImageRenderer, MissingBitmapPrintsItsPathAndDrawsUntextured) {
    const std::string missing = ::testing::TempDir() + "no_such_picture.bmp";
    WorldsnapImage record = squareRecord(missing, 1, 1);
    ::testing::internal::CaptureStderr();
    WorldsnapImage_OpenGL image(&record);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Could not load image file '" + missing + "': No such file or directory\n");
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
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(image.loadImage());
        ::testing::internal::GetCapturedStderr();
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
    ::testing::internal::CaptureStderr();
    {
        std::vector<std::unique_ptr<WorldsnapImage_OpenGL>> images;
        for (int i = 0; i < 5; ++i)
            images.push_back(std::make_unique<WorldsnapImage_OpenGL>(&record));
        for (const auto& image : images) EXPECT_EQ(image->textureId, 0u);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Could not load image file '" + missing + "': No such file or directory\n");
}

// A picture that cannot be used is said once per real file, however the records spell its path:
// a missing file, and one that is there but is no picture.
TEST_F(ImageRenderer, ARefusedPictureIsReportedOncePerRealFileHoweverItIsSpelled) {
    const std::string dir = ::testing::TempDir() + "spellings_" + std::to_string(getpid());
    std::filesystem::create_directories(dir + "/sub");
    std::ofstream(dir + "/words.png") << "not a picture";
    for (const std::string name : {"absent.png", "words.png"}) {
        SCOPED_TRACE(name);
        ::testing::internal::CaptureStderr();
        {
            std::vector<std::unique_ptr<WorldsnapImage_OpenGL>> images;
            for (const std::string& spelling :
                 {name, "./" + name, "sub/../" + name, dir + "/" + name, dir + "//" + name}) {
                WorldsnapImage record = squareRecord(spelling, 1, 1);
                images.push_back(std::make_unique<WorldsnapImage_OpenGL>(&record, dir));
                EXPECT_EQ(images.back()->textureId, 0u);
                EXPECT_NE(images.back()->loadError, "");
            }
        }
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, "Could not load image file '" + dir + "/" + name + "': " +
                           (name == "absent.png" ? "No such file or directory"
                                                 : "it is not a BMP, PNG or JPEG file") +
                           "\n");
    }
    std::filesystem::remove_all(dir);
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

namespace {

// The quadrants bitmap (red, green / blue, white) as a PNG and as a JPEG file, made with the
// libraries' writers, and the bitmap under a name that does not end in ".bmp".
class PictureKinds : public ImageRenderer {
protected:
    std::string writeBytes(const std::string& name, const std::string& bytes) {
        const std::string path = ::testing::TempDir() + name;
        std::ofstream(path, std::ios::binary) << bytes;
        files.push_back(path);
        return path;
    }
    // 2 × 2 RGBA, bottom row first.
    static std::vector<uint8_t> quadrantPixels() {
        return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    }
    std::string quadrantsPng(const std::string& name) {
        const std::string path = ::testing::TempDir() + name;
        const std::vector<uint8_t> pixels = quadrantPixels();
        EXPECT_TRUE(WriteRgbaPngBottomUp(path, 2, 2, pixels.data(), pixels.size()));
        files.push_back(path);
        return path;
    }
    // 16 × 16 JPEG of four flat 8 × 8 quadrants (JPEG blocks are 8 × 8, so the colours stay
    // nearly exact).
    std::string quadrantsJpeg(const std::string& name) {
        std::vector<uint8_t> rgb(16 * 16 * 3);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool top = y < 8, right = x >= 8;
                const uint8_t* c =
                    top ? (right ? kWhiteBytes : kBlueBytes) : (right ? kGreenBytes : kRedBytes);
                for (int k = 0; k < 3; ++k) rgb[(y * 16 + x) * 3 + k] = c[k];
            }
        return writeBytes(name, JpegBytes(16, 16, 3, JCS_RGB, rgb));
    }
    static constexpr uint8_t kRedBytes[3] = {255, 0, 0}, kGreenBytes[3] = {0, 255, 0},
                             kBlueBytes[3] = {0, 0, 255}, kWhiteBytes[3] = {255, 255, 255};

    static bool near(const Rgb& a, const Rgb& b) {
        return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
    }
};

// Bitmaps, PNG and JPEG pictures are drawn whatever their names say; the kind is in the bytes.
TEST_F(PictureKinds, EveryKindIsDrawnUprightWhateverItsName) {
    const std::vector<std::string> pictures = {
        quadrantsBitmap("quadrants.Bmp"), quadrantsBitmap("bitmap-named.png"),
        quadrantsPng("quadrants.png"),    quadrantsPng("png-named.bmp"),
        quadrantsJpeg("q.jpg"),           quadrantsJpeg("jpeg-named.JPEG")};
    for (const std::string& file : pictures) {
        SCOPED_TRACE(file);
        GlTestWindow::ClearAndShow(kViewMin, kViewMax, kViewMin, kViewMax);
        WorldsnapImage record = squareRecord(file, 1, 0);
        record.filter = 0;
        WorldsnapImage_OpenGL image(&record);
        ASSERT_NE(image.textureId, 0u) << image.loadError;
        EXPECT_EQ(image.loadError, "");
        image.render();
        glFinish();
        EXPECT_TRUE(near(GlTestWindow::PixelAt(0.75f, -0.25f), kRed));
        EXPECT_TRUE(near(GlTestWindow::PixelAt(1.25f, -0.25f), kGreen));
        EXPECT_TRUE(near(GlTestWindow::PixelAt(0.75f, 0.25f), kBlue));
        EXPECT_TRUE(near(GlTestWindow::PixelAt(1.25f, 0.25f), kWhite))
            << GlTestWindow::PixelAt(1.25f, 0.25f);
    }
}

TEST_F(PictureKinds, AnUnusablePictureIsReportedOnceOnStderrWithItsReason) {
    struct Case {
        std::string file;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {::testing::TempDir() + "nowhere.png", "No such file or directory"},
        {writeBytes("text.bmp", "just some text"), "not a BMP, PNG or JPEG file"},
        {writeBytes("cut.png", std::string("\x89PNG\r\n\x1A\n\0\0", 10)), "not a readable PNG"},
        {writeBytes("cut.jpg", std::string("\xFF\xD8\xFF\xE0", 4)), "not a readable JPEG"},
        {writeBitmap("huge.bmp", BmpBuilder(16385, 1, 24).bytes()), "wider or taller than 16384"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WorldsnapImage record = squareRecord(c.file, 1, 0);
        ::testing::internal::CaptureStderr();
        WorldsnapImage_OpenGL first(&record);
        WorldsnapImage_OpenGL second(&record);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(first.textureId, 0u);
        EXPECT_NE(first.loadError.find(c.reason), std::string::npos) << first.loadError;
        EXPECT_EQ(second.loadError, first.loadError);
        EXPECT_EQ(err, "Could not load image file '" + c.file + "': " + first.loadError + "\n");
    }
}

// A record without a mesh, as a person writes it: drawn as a quad from its corners, else from
// center, angle, scale and aspectScale with the picture's own proportions; flip mirrors it. The
// record read from the file keeps no mesh.
TEST_F(ImageRenderer, ARecordWithoutAMeshIsDrawnAsAQuad) {
    // A 2 × 1 picture: black on the left, white on the right.
    const std::string file = blackWhiteBitmap();
    struct Case {
        const char* what;
        float angle, scale, aspectScale;
        bool flip, corners;
        b2Vec2 white, black, outside;  // where white and black land, and a point left empty
    };
    const Case cases[] = {
        // Centre (2, 2), 1 tall: 2 wide from x = 1 to 3.
        {"centre and scale", 0, 1, 1, false, false, {2.5f, 2}, {1.5f, 2}, {2, 2.75f}},
        {"flipped", 0, 1, 1, true, false, {1.5f, 2}, {2.5f, 2}, {2, 2.75f}},
        {"aspect scale", 0, 1, 2, false, false, {3.5f, 2}, {0.5f, 2}, {2, 2.75f}},
        {"turned a quarter", b2_pi / 2, 1, 1, false, false, {2, 2.5f}, {2, 1.5f}, {2.75f, 2}},
        {"scaled", 0, 2, 1, false, false, {3.5f, 2}, {0.5f, 2}, {2, 3.25f}},
        // Corners win over centre and scale: the square (0, 0) to (4, 4).
        {"corners", 0, 1, 1, false, true, {3, 3.5f}, {1, 3.5f}, {5, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GlTestWindow::ClearAndShow(kViewMin, kViewMax, kViewMin, kViewMax);
        WorldsnapImage record;
        record.file = file;
        record.filter = 0;
        record.center.Set(2, 2);
        record.angle = c.angle;
        record.scale = c.scale;
        record.aspectScale = c.aspectScale;
        record.flip = c.flip;
        if (c.corners) {
            record.corners[0].Set(0, 0);
            record.corners[1].Set(4, 0);
            record.corners[2].Set(4, 4);
            record.corners[3].Set(0, 4);
        }
        WorldsnapImage_OpenGL image(&record);
        ASSERT_NE(image.textureId, 0u);
        image.render();
        glFinish();
        EXPECT_EQ(GlTestWindow::PixelAt(c.white.x, c.white.y), kWhite);
        // Black on black: the quad's black half is told from the empty window by the outside
        // point, which is drawn nowhere.
        EXPECT_EQ(GlTestWindow::PixelAt(c.black.x, c.black.y), kBlack);
        EXPECT_EQ(GlTestWindow::PixelAt(c.outside.x, c.outside.y), kBlack);
        EXPECT_EQ(record.numPoints, 0);  // the record itself gains no mesh
        EXPECT_EQ(record.points, nullptr);
    }
}

// Opacity scales the caller's colour for every record; the colour comes back unchanged.
TEST_F(ImageRenderer, OpacityIsHonouredForEveryRecord) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    WorldsnapImage meshed = squareRecord(blackWhiteBitmap(), 0, 0, 2);
    meshed.filter = 0;
    meshed.opacity = 0.5f;
    WorldsnapImage bare;
    bare.file = blackWhiteBitmap();
    bare.filter = 0;
    bare.center.Set(4, 4);
    bare.opacity = 0.25f;
    WorldsnapImage_OpenGL a(&meshed), b(&bare);
    glColor4f(1, 1, 1, 1);
    a.render();
    b.render();
    glFinish();
    EXPECT_NEAR(GlTestWindow::PixelAt(0.5f, 0).r, 128, 3);  // white at half opacity
    EXPECT_NEAR(GlTestWindow::PixelAt(4.5f, 4).r, 64, 3);   // white at a quarter
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[3], 1.0f);
}

}  // namespace

// Records drawn one by one with render() and the same records through a batch give the same
// pixels: bodies turned and moved, opacity, a record without a body, two pictures interleaved.
TEST_F(ImageRenderer, BatchDrawsWhatRenderDrawsWithOneCallPerRunOfATexture) {
    b2World world(b2Vec2(0, 0));
    std::vector<std::unique_ptr<WorldsnapImage_OpenGL>> images;
    const std::string quadrants = quadrantsBitmap();
    const std::string blackWhite = blackWhiteBitmap();
    for (int i = 0; i < 6; ++i) {
        b2BodyDef def;
        def.position.Set(-1.0f + 1.3f * static_cast<float>(i % 3), 0.5f + 2.0f * (i / 3));
        def.angle = 0.4f * static_cast<float>(i);
        WorldsnapImage record = squareRecord(i < 4 ? quadrants : blackWhite, 0.2f, 0.1f, 1.1f);
        record.body = world.CreateBody(&def);
        record.filter = i % 2;
        record.opacity = 1.0f - 0.15f * static_cast<float>(i);
        images.push_back(std::make_unique<WorldsnapImage_OpenGL>(&record));
    }
    WorldsnapImage loose = squareRecord(quadrants, 4.5f, 4.5f);
    loose.filter = 0;
    images.push_back(std::make_unique<WorldsnapImage_OpenGL>(&loose));
    const b2Vec2 offset(0.3f, -0.2f);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const auto& image : images) {
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        if (image->body) {
            image->render();
        } else {
            glPushMatrix();
            glTranslatef(offset.x, offset.y, 0.0f);
            image->render();
            glPopMatrix();
        }
    }
    const std::vector<Rgb> oneByOne = GlTestWindow::Frame();

    GlTestWindow::ClearAndShow(kViewMin, kViewMax, kViewMin, kViewMax);
    glEnable(GL_BLEND);
    ImageBatch batch;
    for (const auto& image : images) {
        const float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        batch.Add(*image, colour, image->body ? b2Vec2(0.0f, 0.0f) : offset);
    }
    batch.Draw();
    const std::vector<Rgb> batched = GlTestWindow::Frame();

    // Runs of one texture and one filter: quadrants with each filter in turn, black-white,
    // quadrants.
    EXPECT_EQ(batch.LastDrawCalls(), 7);
    int differing = 0, drawn = 0;
    for (size_t i = 0; i < batched.size(); ++i) {
        differing += std::abs(batched[i].r - oneByOne[i].r) > 1 ||
                     std::abs(batched[i].g - oneByOne[i].g) > 1 ||
                     std::abs(batched[i].b - oneByOne[i].b) > 1;
        drawn += oneByOne[i] != kBlack;
    }
    EXPECT_GT(drawn, 3000);
    // Meshes placed on the CPU may round a mesh or texel edge the other way on a few pixels.
    EXPECT_LE(differing, drawn / 100);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

TEST_F(ImageRenderer, BatchJoinsRecordsSharingATextureAndLeavesOutThoseOutOfView) {
    const std::string file = quadrantsBitmap();
    std::vector<std::unique_ptr<WorldsnapImage_OpenGL>> images;
    for (int i = 0; i < 50; ++i) {
        WorldsnapImage record = squareRecord(file, -1.5f + 0.15f * i, 0.0f, 0.5f);
        record.filter = 0;
        images.push_back(std::make_unique<WorldsnapImage_OpenGL>(&record));
    }
    WorldsnapImage far = squareRecord(quadrantsBitmap("other.bmp"), 40.0f, 40.0f);
    images.push_back(std::make_unique<WorldsnapImage_OpenGL>(&far));
    ImageBatch batch;
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (const auto& image : images) batch.Add(*image, white);
    batch.Add(*images[0], white);
    batch.Draw();
    // The far picture (another texture, out of view) does not split the run.
    EXPECT_EQ(batch.LastDrawCalls(), 1);
    EXPECT_EQ(GlTestWindow::PixelAt(-1.6f, -0.1f), kRed);
    batch.Draw();
    EXPECT_EQ(batch.LastDrawCalls(), 0);
}
