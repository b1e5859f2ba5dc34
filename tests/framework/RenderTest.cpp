// The debug renderer, drawn into a real GL context and read back pixel by pixel.
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "PixelView.h"
#include "Render.h"

namespace {

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpenPixelWindow();
        ResetPixelView();
    }
    DebugDraw draw;
};

// Pixel channel of a colour component, as the 8-bit framebuffer stores it.
int Byte(float c) {
    return int(c * 255.0f + 0.5f);
}

void ExpectNear(Rgb p, Rgb expected, int tolerance, const char* what) {
    EXPECT_NEAR(p.r, expected.r, tolerance) << what;
    EXPECT_NEAR(p.g, expected.g, tolerance) << what;
    EXPECT_NEAR(p.b, expected.b, tolerance) << what;
}

}  // namespace

TEST_F(RenderTest, SolidPolygonFillsAtHalfIntensityUnderFullColourOutline) {
    for (float background : {0.0f, 0.4f}) {
        ResetPixelView(background);
        const b2Vec2 square[4] = {
            {100.5f, 100.5f}, {200.5f, 100.5f}, {200.5f, 200.5f}, {100.5f, 200.5f}};
        const b2Color colour(1.0f, 0.6f, 0.2f);
        draw.DrawSolidPolygon(square, 4, colour);
        draw.Flush();

        // Fill colour = half the colour at half opacity, blended over the background.
        const auto blend = [&](float c) { return Byte(0.5f * (0.5f * c) + 0.5f * background); };
        ExpectNear(GlTestWindow::Pixel(150, 150), Rgb{blend(1.0f), blend(0.6f), blend(0.2f)}, 2,
                   "fill");
        ExpectNear(GlTestWindow::Pixel(150, 100), Rgb{255, Byte(0.6f), Byte(0.2f)}, 2, "outline");
        ExpectNear(GlTestWindow::Pixel(300, 150),
                   Rgb{Byte(background), Byte(background), Byte(background)}, 1, "outside");
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
    }
}

TEST_F(RenderTest, SolidCircleFillsOutlinesAndDrawsItsAxis) {
    draw.DrawSolidCircle(b2Vec2(300.5f, 200.5f), 80.0f, b2Vec2(1.0f, 0.0f),
                         b2Color(0.0f, 1.0f, 0.0f));
    draw.Flush();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    ExpectNear(GlTestWindow::Pixel(300, 260), Rgb{0, Byte(0.25f), 0}, 2, "fill");
    ExpectNear(GlTestWindow::Pixel(340, 200), Rgb{0, 255, 0}, 2, "axis");
    ExpectNear(GlTestWindow::Pixel(300, 190), Rgb{0, Byte(0.25f), 0}, 2, "fill beside the axis");
    ExpectNear(GlTestWindow::Pixel(400, 200), Rgb{0, 0, 0}, 0, "outside");
}

// A view that squashes y by half (a window resized out of proportion): the circle is drawn as
// its 16-point rim, an ellipse on screen. Its rim once overran the polygon-sized work arrays.
TEST_F(RenderTest, SolidCircleThroughASquashedViewIsAnEllipse) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, GlTestWindow::Width(), 0.0, 2.0 * GlTestWindow::Height(), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    draw.DrawSolidCircle(b2Vec2(300.5f, 400.5f), 80.0f, b2Vec2(1.0f, 0.0f),
                         b2Color(0.0f, 1.0f, 0.0f));
    draw.Flush();
    ExpectNear(GlTestWindow::Pixel(300, 225), Rgb{0, Byte(0.25f), 0}, 2, "fill");
    ExpectNear(GlTestWindow::Pixel(360, 200), Rgb{0, 255, 0}, 2, "axis");
    ExpectNear(GlTestWindow::Pixel(300, 250), Rgb{0, 0, 0}, 0, "beyond the squashed rim");
}

TEST_F(RenderTest, OutlineOperationsDrawInTheirColourWithoutBlending) {
    glEnable(GL_BLEND);  // the outline operations leave blending as they find it
    glBlendFunc(GL_ONE, GL_ZERO);
    const b2Vec2 square[4] = {{50.5f, 50.5f}, {90.5f, 50.5f}, {90.5f, 90.5f}, {50.5f, 90.5f}};
    draw.DrawPolygon(square, 4, b2Color(1.0f, 0.0f, 0.0f));
    draw.DrawSegment(b2Vec2(120.5f, 50.5f), b2Vec2(120.5f, 90.5f), b2Color(0.0f, 0.0f, 1.0f));
    b2AABB box;
    box.lowerBound.Set(150.5f, 50.5f);
    box.upperBound.Set(190.5f, 90.5f);
    draw.DrawAABB(&box, b2Color(1.0f, 1.0f, 0.0f));
    draw.Flush();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    glDisable(GL_BLEND);

    ExpectNear(GlTestWindow::Pixel(70, 50), Rgb{255, 0, 0}, 1, "polygon edge");
    ExpectNear(GlTestWindow::Pixel(70, 70), Rgb{0, 0, 0}, 0, "polygon inside stays empty");
    ExpectNear(GlTestWindow::Pixel(120, 70), Rgb{0, 0, 255}, 1, "segment");
    ExpectNear(GlTestWindow::Pixel(190, 70), Rgb{255, 255, 0}, 1, "box right side");
}

TEST_F(RenderTest, TransformDrawsRedXAxisAndGreenYAxis) {
    // 0.4 units long: scale the view so that 0.4 units are 40 pixels.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, GlTestWindow::Width() / 100.0, 0, GlTestWindow::Height() / 100.0);
    glMatrixMode(GL_MODELVIEW);
    draw.DrawTransform(b2Transform(b2Vec2(2.005f, 2.005f), b2Rot(0.0f)));
    draw.Flush();
    ExpectNear(GlTestWindow::Pixel(220, 200), Rgb{255, 0, 0}, 1, "x axis");
    ExpectNear(GlTestWindow::Pixel(200, 220), Rgb{0, 255, 0}, 1, "y axis");
    ExpectNear(GlTestWindow::Pixel(250, 200), Rgb{0, 0, 0}, 0, "beyond 0.4 units");
}

TEST_F(RenderTest, PointDrawsItsSizeAndLeavesPointSizeOne) {
    draw.DrawPoint(b2Vec2(400.0f, 300.0f), 10.0f, b2Color(0.3f, 0.3f, 0.95f));
    draw.Flush();
    GLfloat size = 0.0f;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 1.0f);
    ExpectNear(GlTestWindow::Pixel(396, 296), Rgb{Byte(0.3f), Byte(0.3f), Byte(0.95f)}, 1,
               "corner");
    ExpectNear(GlTestWindow::Pixel(403, 303), Rgb{Byte(0.3f), Byte(0.3f), Byte(0.95f)}, 1,
               "corner");
    ExpectNear(GlTestWindow::Pixel(407, 300), Rgb{0, 0, 0}, 0, "beyond the size");
}

TEST_F(RenderTest, ScreenTextIsPlacedByWindowPixelsWhateverTheViewAndRestoresMatrices) {
    const Rgb pink{Byte(0.9f), Byte(0.6f), Byte(0.6f)};
    std::vector<Rgb> reference;
    for (double zoom : {1.0, 0.05, 30.0}) {
        ResetPixelView();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluOrtho2D(-25.0 * zoom + 3.0, 25.0 * zoom + 3.0, -20.0 * zoom, 20.0 * zoom);
        glMatrixMode(GL_MODELVIEW);
        glTranslatef(7.0f, -2.0f, 0.0f);
        GLfloat projection[16], modelview[16], after[16];
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);

        draw.DrawString(5, 30, "Hello %d", 42);

        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        glGetFloatv(GL_MODELVIEW_MATRIX, after);
        EXPECT_TRUE(std::equal(modelview, modelview + 16, after));
        glGetFloatv(GL_PROJECTION_MATRIX, after);
        EXPECT_TRUE(std::equal(projection, projection + 16, after));

        const std::vector<Rgb> frame = GlTestWindow::Frame();
        const auto bands = Bands(RowsWithColour(frame, pink, 2));
        ASSERT_EQ(bands.size(), 1u) << "zoom " << zoom;
        // Baseline at y = 30: the glyphs stand on it, descenders reach a little below.
        EXPECT_GE(bands[0][0], 30 - 13);
        EXPECT_LE(bands[0][1], 30 + 3);
        EXPECT_GE(bands[0][1], 29);
        if (reference.empty()) {
            reference = frame;
        } else {
            EXPECT_TRUE(
                std::equal(frame.begin(), frame.end(), reference.begin(),
                           [](Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }))
                << "text moved with zoom " << zoom;
        }
    }
}

TEST_F(RenderTest, ScreenTextIsCutAt127Characters) {
    const Rgb pink{Byte(0.9f), Byte(0.6f), Byte(0.6f)};
    const std::string text(200, 'M');
    draw.DrawString(0, 40, "%s", text.c_str());
    const std::vector<Rgb> frame = GlTestWindow::Frame();
    // 127 glyphs of 8 pixels end at x = 1016.
    EXPECT_FALSE(RowsWithColour(frame, pink, 2, 1008, 1016).empty());
    EXPECT_TRUE(RowsWithColour(frame, pink, 2, 1016, GlTestWindow::Width()).empty());
}

TEST_F(RenderTest, ScreenTextStopsAtTheViewportsRightEdgeAndItsBackingToo) {
    // A drawing area 300 pixels wide with more beside it, as the world beside the panel.
    const Rgb pink{Byte(0.9f), Byte(0.6f), Byte(0.6f)};
    ResetPixelView(1.0f);
    glViewport(0, 0, 300, GlTestWindow::Height());
    draw.DrawString(5, 40, "%s", std::string(60, 'M').c_str());
    glViewport(0, 0, GlTestWindow::Width(), GlTestWindow::Height());
    const std::vector<Rgb> frame = GlTestWindow::Frame();
    EXPECT_FALSE(RowsWithColour(frame, pink, 2, 280, 300).empty());
    // Right of the area the white background is untouched: no glyph, no dark backing.
    EXPECT_TRUE(RowsWithColour(frame, pink, 2, 300, GlTestWindow::Width()).empty());
    EXPECT_EQ(RowsWithColour(frame, Rgb{255, 255, 255}, 0, 300, 301).size(),
              size_t(GlTestWindow::Height()));
}

TEST_F(RenderTest, WorldTextIsPlacedThroughTheProjection) {
    const Rgb green{Byte(0.5f), Byte(0.9f), Byte(0.5f)};
    draw.DrawString(b2Vec2(100.0f, GlTestWindow::Height() - 200.0f), "World");
    const auto bands = Bands(RowsWithColour(GlTestWindow::Frame(), green, 2));
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_GE(bands[0][1], 199);
    EXPECT_LE(bands[0][1], 203);
}

TEST_F(RenderTest, CircleRimReachesGlWithItsSinglePrecisionFifthPoint) {
    // A view a ten-millionth of a unit across, centred on (0, 1): the fifth rim point of a unit
    // circle lands visibly left of the centre when its x is cos(4 x 2pi/16) in single precision.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1e-7, 1e-7, 1.0 - 1e-7, 1.0 + 1e-7, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);

    std::vector<GLfloat> feedback(4096);
    glFeedbackBuffer(GLsizei(feedback.size()), GL_2D, feedback.data());
    glRenderMode(GL_FEEDBACK);
    draw.DrawCircle(b2Vec2(0.0f, 0.0f), 1.0f, b2Color(1.0f, 1.0f, 1.0f));
    draw.Flush();
    const GLint values = glRenderMode(GL_RENDER);
    ASSERT_GT(values, 0);

    // Line tokens with their two window-space vertices; the rim point is the one vertex that is
    // not on the view's border (the neighbouring segments are clipped there).
    const float expectedX = (-4.371139e-8f / 1e-7f + 1.0f) * GlTestWindow::Width() / 2.0f;
    bool found = false;
    for (GLint i = 0; i < values;) {
        const GLfloat token = feedback[i++];
        if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            for (int v = 0; v < 2; ++v) {
                const float x = feedback[i + 2 * v], y = feedback[i + 2 * v + 1];
                if (std::fabs(y - GlTestWindow::Height() / 2.0f) < 1.0f && x > 1.0f &&
                    x < GlTestWindow::Width() - 1.0f) {
                    EXPECT_NEAR(x, expectedX, 2.0f);
                    found = true;
                }
            }
            i += 4;
        } else {
            FAIL() << "unexpected feedback token " << token;
        }
    }
    EXPECT_TRUE(found) << "the fifth rim point did not reach GL";
}

namespace {

// The way a solid shape was painted before shapes were gathered: a translucent fan, then an
// opaque line loop (and the axis), one shape at a time.
void DrawSolidReference(const b2Vec2* v, int n, const b2Color& c) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.5f * c.r, 0.5f * c.g, 0.5f * c.b, 0.5f);
    glBegin(GL_TRIANGLE_FAN);
    for (int i = 0; i < n; ++i) glVertex2f(v[i].x, v[i].y);
    glEnd();
    glDisable(GL_BLEND);
    glColor4f(c.r, c.g, c.b, 1.0f);
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < n; ++i) glVertex2f(v[i].x, v[i].y);
    glEnd();
}

struct SolidScene {
    std::vector<std::vector<b2Vec2>> polygons;
    struct Circle {
        b2Vec2 centre;
        float radius;
        b2Vec2 axis;
    };
    std::vector<Circle> circles;
};

// Overlapping boxes turned at many angles, a hexagon, thin slivers and circles of several sizes.
SolidScene MixedSolids() {
    SolidScene scene;
    for (int i = 0; i < 24; ++i) {
        const b2Rot q(0.27f * static_cast<float>(i));
        const b2Vec2 centre(60.0f + 45.0f * static_cast<float>(i % 12),
                            120.0f + 170.0f * static_cast<float>(i / 12));
        const b2Vec2 half(12.0f + static_cast<float>(i), 7.5f + 0.5f * static_cast<float>(i));
        std::vector<b2Vec2> box;
        for (const b2Vec2& corner : {b2Vec2(-half.x, -half.y), b2Vec2(half.x, -half.y),
                                     b2Vec2(half.x, half.y), b2Vec2(-half.x, half.y)})
            box.push_back(centre + b2Mul(q, corner));
        scene.polygons.push_back(box);
    }
    std::vector<b2Vec2> hexagon;
    for (int k = 0; k < 6; ++k)
        hexagon.push_back(b2Vec2(700.3f, 240.7f) +
                          40.0f * b2Vec2(std::cos(k * 1.047f), std::sin(k * 1.047f)));
    scene.polygons.push_back(hexagon);
    scene.polygons.push_back({{800.2f, 100.1f}, {900.7f, 103.4f}, {850.5f, 104.9f}});
    for (int i = 0; i < 6; ++i)
        scene.circles.push_back({b2Vec2(780.3f + 60.0f * static_cast<float>(i), 330.6f),
                                 4.0f + 6.0f * static_cast<float>(i),
                                 b2Vec2(std::cos(0.9f * i), std::sin(0.9f * i))});
    return scene;
}

int DifferingPixels(const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
    return count;
}

}  // namespace

TEST_F(RenderTest, GatheredSolidsLookAsShapesPaintedOneAtATime) {
    const SolidScene scene = MixedSolids();
    const b2Color colour(0.9f, 0.7f, 0.7f);
    int outlinePixels = 0;
    for (float background : {0.0f, 0.5f}) {
        ResetPixelView(background);
        for (const auto& polygon : scene.polygons)
            DrawSolidReference(polygon.data(), int(polygon.size()), colour);
        for (const auto& circle : scene.circles) {
            b2Vec2 rim[kCircleSegments];
            CircleRimPoints(circle.centre, circle.radius, rim);
            DrawSolidReference(rim, kCircleSegments, colour);
            const b2Vec2 end = circle.centre + circle.radius * circle.axis;
            glBegin(GL_LINES);
            glVertex2f(circle.centre.x, circle.centre.y);
            glVertex2f(end.x, end.y);
            glEnd();
        }
        const std::vector<Rgb> reference = GlTestWindow::Frame();
        if (outlinePixels == 0)
            for (const Rgb& p : reference)
                outlinePixels += std::abs(p.r - Byte(0.9f)) <= 1 &&
                                 std::abs(p.g - Byte(0.7f)) <= 1 && std::abs(p.b - Byte(0.7f)) <= 1;

        ResetPixelView(background);
        for (const auto& polygon : scene.polygons)
            draw.DrawSolidPolygon(polygon.data(), int(polygon.size()), colour);
        for (const auto& circle : scene.circles)
            draw.DrawSolidCircle(circle.centre, circle.radius, circle.axis, colour);
        draw.Flush();
        const std::vector<Rgb> gathered = GlTestWindow::Frame();

        // Outlines may differ by a pixel where a line ends or crosses a pixel's corner; fills,
        // overlaps and colours do not.
        const int differing = DifferingPixels(reference, gathered);
        EXPECT_LT(differing, outlinePixels / 20) << "background " << background;
    }
    EXPECT_GT(outlinePixels, 2000);
}

TEST_F(RenderTest, ShapesOutsideTheViewAreNotSentToGl) {
    // Feedback mode reports what reaches the rasteriser: one segment in view, one far out.
    std::vector<GLfloat> feedback(1024);
    glFeedbackBuffer(GLsizei(feedback.size()), GL_2D, feedback.data());
    glRenderMode(GL_FEEDBACK);
    draw.DrawSegment(b2Vec2(10.5f, 10.5f), b2Vec2(50.5f, 10.5f), b2Color(1.0f, 1.0f, 1.0f));
    draw.DrawSegment(b2Vec2(5000.0f, 10.5f), b2Vec2(5100.0f, 10.5f), b2Color(1.0f, 1.0f, 1.0f));
    const b2Vec2 far[4] = {{-900.0f, 5.0f}, {-800.0f, 5.0f}, {-800.0f, 50.0f}, {-900.0f, 50.0f}};
    draw.DrawSolidPolygon(far, 4, b2Color(1.0f, 1.0f, 1.0f));
    draw.DrawSolidCircle(b2Vec2(600.0f, 3000.0f), 20.0f, b2Vec2(1.0f, 0.0f),
                         b2Color(1.0f, 1.0f, 1.0f));
    draw.Flush();
    const GLint values = glRenderMode(GL_RENDER);
    // One line token and its two vertices, nothing else (not even clipped-away triangles).
    ASSERT_EQ(values, 5);
    EXPECT_TRUE(feedback[0] == GL_LINE_TOKEN || feedback[0] == GL_LINE_RESET_TOKEN);
}

TEST_F(RenderTest, NothingIsDrawnUntilFlushAndTextFlushesFirst) {
    const b2Vec2 square[4] = {
        {100.5f, 100.5f}, {200.5f, 100.5f}, {200.5f, 200.5f}, {100.5f, 200.5f}};
    draw.DrawSolidPolygon(square, 4, b2Color(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(GlTestWindow::Pixel(150, 100), (Rgb{0, 0, 0}));
    draw.DrawString(600, 40, "text");
    EXPECT_EQ(GlTestWindow::Pixel(150, 100), (Rgb{255, 255, 255}));
}

TEST_F(RenderTest, InterleavedPolygonsAndCirclesKeepTheirOrderWhicheverProgramPaintsThem) {
    // Each pair: a red circle, then a green square over its right half. Gathered in one batch the
    // kinds alternate too often for a call per run; flushed pair by pair each run has its own
    // call and program. Both must paint the same pixels, the later shape on top.
    const b2Color red(1.0f, 0.0f, 0.0f), green(0.0f, 1.0f, 0.0f);
    auto drawPair = [&](int i) {
        const float x = 30.0f + 45.0f * static_cast<float>(i);
        draw.DrawSolidCircle(b2Vec2(x + 0.5f, 300.5f), 18.0f, b2Vec2(0.0f, 1.0f), red);
        const b2Vec2 square[4] = {
            {x + 0.5f, 290.5f}, {x + 30.5f, 290.5f}, {x + 30.5f, 310.5f}, {x + 0.5f, 310.5f}};
        draw.DrawSolidPolygon(square, 4, green);
    };
    constexpr int kPairs = 20;
    ResetPixelView();
    for (int i = 0; i < kPairs; ++i) drawPair(i);
    draw.Flush();
    const std::vector<Rgb> oneBatch = GlTestWindow::Frame();

    ResetPixelView();
    for (int i = 0; i < kPairs; ++i) {
        drawPair(i);
        draw.Flush();
    }
    const std::vector<Rgb> pairByPair = GlTestWindow::Frame();

    EXPECT_EQ(DifferingPixels(oneBatch, pairByPair), 0);
    for (int i = 0; i < kPairs; ++i) {
        const int x = 30 + 45 * i;
        // The square's left outline crosses the circle's fill: drawn later, it is on top.
        EXPECT_EQ(GlTestWindow::Pixel(x, 300), (Rgb{0, 255, 0})) << "pair " << i;
        // Left of the square only the circle's fill.
        ExpectNear(GlTestWindow::Pixel(x - 8, 300), Rgb{Byte(0.25f), 0, 0}, 2, "circle fill");
    }
}
