// Start-up, the frame, the projection and pixel-to-world conversion.
#include <GL/glu.h>

#include <cmath>

#include "ShellFixture.h"
#include "WindowTitle.h"

using namespace skyrig;

namespace {

// Both SetUp and TearDown call ResetView. The shell is started once per process and shared by
// every test, so a zoom, centre or window size left by one test would otherwise carry into the
// next.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override { ResetView(); }
    void TearDown() override { ResetView(); }
};

::Test* NoTest() {
    // The table test needs only a factory that is present. This one makes no test, and nothing
    // here calls it.
    return nullptr;
}

// Its Step runs the base step and then moves the shared view centre to (100, 100). This lets the
// projection test check that a centre changed during Step is reflected in the projection once the
// frame ends.
class Mover : public ::Test {
public:
    void Step(Settings* s) override {
        ::Test::Step(s);
        Shell().view.centre.Set(100.0f, 100.0f);
    }
};

}  // namespace

// The panel takes k_panelWidth from the right of the window, and the drawing area is what is left,
// starting at (0, 0). With 1024 × 768 that gives a width of 1024 - k_panelWidth and the full 768
// height. A testCount of 2 is the probe table's two rows.
TEST_F(ViewTest, StartsWithTheClampedRowInA1024By768Window) {
    EXPECT_EQ(Shell().testCount, 2);
    EXPECT_EQ(Shell().width, 1024);
    EXPECT_EQ(Shell().height, 768);
    EXPECT_EQ(glutGet(GLUT_WINDOW_WIDTH), 1024);
    EXPECT_EQ(glutGet(GLUT_WINDOW_HEIGHT), 768);
    const ShellState& s = Shell();
    EXPECT_EQ(s.tx, 0);
    EXPECT_EQ(s.ty, 0);
    EXPECT_EQ(s.tw, 1024 - k_panelWidth);
    EXPECT_EQ(s.th, 768);
}

TEST(ShellStartUp, StartIndexBeyondTheTableIsClampedToTheLastRow) {
    // The environment asked for row 7 of a two-row table.
    EXPECT_EQ(Shell().testIndex, 1);
    // The selection agrees with the clamped index, and the test that was built is a probe.
    EXPECT_EQ(Shell().testSelection, 1);
    EXPECT_NE(dynamic_cast<ProbeTest*>(Shell().test), nullptr);
}

// These are freshly built View and Settings objects, not the shell's. The sums assume each switch
// is 0 or 1: both of shapes and joints are on, none of the eight debug draws, all three of warm
// starting, continuous and sleep, and none of the last three.
TEST(ShellStartUp, ViewAndSettingsStartWithTheirDefaults) {
    const View view;
    EXPECT_EQ(view.centre, b2Vec2(0.0f, 20.0f));
    EXPECT_EQ(view.zoom, 1.0f);
    const Settings s;
    EXPECT_EQ(s.hz, 60.0f);
    EXPECT_EQ(s.velocityIterations, 8);
    EXPECT_EQ(s.positionIterations, 3);
    EXPECT_EQ(s.drawShapes + s.drawJoints, 2);
    EXPECT_EQ(s.drawAABBs + s.drawContactPoints + s.drawContactNormals + s.drawContactImpulse +
                  s.drawFrictionImpulse + s.drawCOMs + s.drawStats + s.drawProfile,
              0);
    EXPECT_EQ(s.enableWarmStarting + s.enableContinuous + s.enableSleep, 3);
    EXPECT_EQ(s.enableSubStepping + s.pause + s.singleStep, 0);
}

// Counting stops at the first row whose factory is null. Here that gives 2, and the later row with
// a factory is not counted. A null table counts 0.
TEST(TestTable, CountsRowsUpToTheFirstWithoutFactory) {
    const TestEntry table[] = {{"a", NoTest},
                               {"b", NoTest},
                               {"end name not consulted", nullptr},
                               {"after the end", NoTest}};
    EXPECT_EQ(CountTests(table), 2);
    EXPECT_EQ(CountTests(nullptr), 0);
}

// Zoom and centre are set before Resize, so the projection Resize builds uses them.
TEST_F(ViewTest, ProjectionFollowsViewportZoomAndCentreAfterReshape) {
    struct Case {
        int w, h;
        float zoom;
        b2Vec2 centre;
    };
    const Case cases[] = {
        {1024, 768, 1.0f, b2Vec2(0.0f, 20.0f)},
        {1000, 600, 1.0f, b2Vec2(0.0f, 20.0f)},
        {700, 900, 2.5f, b2Vec2(-3.0f, 7.5f)},
        {400, 300, 0.1f, b2Vec2(10.0f, -4.0f)},
    };
    for (const Case& c : cases) {
        Shell().view.zoom = c.zoom;
        Shell().view.centre = c.centre;
        Resize(c.w, c.h);

        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[0], 0);
        EXPECT_EQ(viewport[1], 0);
        EXPECT_EQ(viewport[2], c.w - k_panelWidth);
        EXPECT_EQ(viewport[3], c.h);

        // Compare with the orthographic projection of the expected rectangle.
        const float ratio = float(c.w - k_panelWidth) / float(c.h);
        // The vertical half extent is 25 × zoom, and the horizontal one is that times the
        // viewport's aspect ratio. For 700 × 900 at zoom 2.5, the viewport is 480 × 900, so halfW
        // = 25 × 0.533 × 2.5 ≈ 33.3 and halfH = 62.5.
        const float halfW = 25.0f * ratio * c.zoom, halfH = 25.0f * c.zoom;
        GLfloat actual[16], expected[16];
        glGetFloatv(GL_PROJECTION_MATRIX, actual);
        glMatrixMode(GL_PROJECTION);
        // The expected matrix is built on a pushed copy and popped, so the shell's own projection
        // is left as it was for the next case.
        glPushMatrix();
        glLoadIdentity();
        gluOrtho2D(c.centre.x - halfW, c.centre.x + halfW, c.centre.y - halfH, c.centre.y + halfH);
        glGetFloatv(GL_PROJECTION_MATRIX, expected);
        glPopMatrix();
        // The tolerance is relative for large entries and absolute (1e-4) for entries below 1.
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-4f * std::max(1.0f, std::fabs(expected[i])))
                << c.w << "x" << c.h << " element " << i;
        // The vertical extent is 50 x zoom whatever the window.
        EXPECT_NEAR(2.0f / actual[5], 50.0f * c.zoom, 1e-3f * c.zoom);
    }
}

TEST_F(ViewTest, ScreenToWorldMapsViewportCornersAndCentre) {
    struct Case {
        int w, h;
        float zoom;
        b2Vec2 centre;
        int x, y;
        b2Vec2 expected;
    };
    // Viewport 804 x 768 at zoom 1 around (0, 20): half width 25 x 804 / 768.
    const float hw = 25.0f * 804.0f / 768.0f;
    // Pixel y runs down from the top of the drawing area, while world y runs up. At 620 × 400 the
    // viewport is 400 × 400 with half extent 25, so pixel (100, 100) gives x = -25 + 100/400 × 50
    // = -12.5 and y = 45 - 12.5 = 32.5. At zoom 0.5 the half extent is 12.5, so (400, 0) is (1 +
    // 12.5, 1 + 12.5).
    const Case cases[] = {
        {1024, 768, 1.0f, b2Vec2(0.0f, 20.0f), 0, 0, b2Vec2(-hw, 45.0f)},
        {1024, 768, 1.0f, b2Vec2(0.0f, 20.0f), 804, 768, b2Vec2(hw, -5.0f)},
        {1024, 768, 1.0f, b2Vec2(0.0f, 20.0f), 402, 384, b2Vec2(0.0f, 20.0f)},
        {1024, 768, 2.0f, b2Vec2(5.0f, -1.0f), 0, 768, b2Vec2(5.0f - 2.0f * hw, -51.0f)},
        // After a reshape to 620 x 400: viewport 400 x 400, square view.
        {620, 400, 1.0f, b2Vec2(0.0f, 20.0f), 100, 100, b2Vec2(-12.5f, 32.5f)},
        {620, 400, 0.5f, b2Vec2(1.0f, 1.0f), 400, 0, b2Vec2(13.5f, 13.5f)},
    };
    for (const Case& c : cases) {
        Shell().view.zoom = c.zoom;
        Shell().view.centre = c.centre;
        Resize(c.w, c.h);
        const b2Vec2 p = ScreenToWorld(c.x, c.y);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.x << "," << c.y;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.x << "," << c.y;
    }
}

TEST_F(ViewTest, TinyWindowKeepsAFiniteView) {
    // A zero height must still leave a drawing area of at least 1 × 1, so the aspect ratio and
    // ScreenToWorld do not divide by zero. A frame is then drawn at that size.
    Resize(100, 0);
    EXPECT_GE(Shell().tw, 1);
    EXPECT_GE(Shell().th, 1);
    const b2Vec2 p = ScreenToWorld(50, 50);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    RunShellFrames(1);
}

TEST_F(ViewTest, FrameCopiesHertzAndResetsTheTextLine) {
    // Text lines are 15 pixels apart from a start at 30, so 25 lines give 30 + 25 × 15 = 405.
    // After the frame the line is back at 30, and hz keeps the 30 set here.
    Shell().settings.hz = 30.0f;
    // 25 lines drawn leave the next line at 405.
    Shell().test->DrawTextLines(std::vector<std::string>(25, ""));
    ASSERT_EQ(Shell().test->TextLine(), 405);
    SimulationLoop();
    EXPECT_EQ(Shell().settings.hz, 30.0f);
    // 30 at the start of the frame, plus nothing drawn by the probe's Step.
    EXPECT_EQ(Shell().test->TextLine(), 30);
}

// A test that moves the view centre in its Step gets the projection rebuilt that frame.
TEST_F(ViewTest, ViewCentreMovedByTheTestRebuildsTheProjection) {
    ShellState& state = Shell();
    ::Test* saved = state.test;
    Mover mover;
    // The shell holds a pointer to the Mover on the stack. It is put back to the saved test right
    // after the one frame, before the Mover goes out of scope.
    state.test = &mover;
    SimulationLoop();
    state.test = saved;

    GLfloat m[16];
    // In the column-major orthographic matrix, clip x = m[0]·x + m[12] and clip y = m[5]·y +
    // m[13]. The new centre must land on 0.
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    // The centre (100, 100) maps to clip coordinate 0.
    EXPECT_NEAR(m[0] * 100.0f + m[12], 0.0f, 1e-4f);
    EXPECT_NEAR(m[5] * 100.0f + m[13], 0.0f, 1e-4f);
}

TEST_F(ViewTest, RestartMakesAFreshTestAndKeepsTheView) {
    Shell().view.zoom = 2.0f;
    Shell().view.centre.Set(3.0f, 4.0f);
    const int before = Log().constructed;
    const int destroyedBefore = Log().destroyed;
    // Restart destroys the running probe and builds exactly one new one for the same row (per the
    // counts), while zoom and centre stay as set.
    Restart(0);
    EXPECT_EQ(Log().constructed, before + 1);
    EXPECT_EQ(Log().destroyed, destroyedBefore + 1);
    EXPECT_EQ(Log().lastCreated, Shell().testIndex);
    EXPECT_EQ(Shell().view.zoom, 2.0f);
    EXPECT_EQ(Shell().view.centre, b2Vec2(3.0f, 4.0f));
}

TEST_F(ViewTest, TheWindowTitleNamesTheProgramAndTheRunningTestAndFollowsASwitch) {
    const char* names[] = {"First probe", "Second probe"};
    const int start = Shell().testIndex;
    // Each ']' moves to the next row of the two-row table. After three presses the index is on the
    // other row, and a fourth brings it back to the start. Both title properties must carry the
    // program name, an em dash and the row's name.
    for (int i = 0; i < 3; ++i) {
        const std::string expected = std::string("Skyrig \u2014 ") + names[Shell().testIndex];
        const WindowTitles titles = ReadWindowTitles();
        EXPECT_EQ(titles.netWmName, expected);
        EXPECT_EQ(titles.wmName, expected);
        Keyboard(']', 0, 0);
        KeyboardUp(']', 0, 0);
        RunShellFrames(1);
    }
    ASSERT_NE(Shell().testIndex, start);
    Keyboard(']', 0, 0);
    KeyboardUp(']', 0, 0);
    RunShellFrames(1);
    EXPECT_EQ(Shell().testIndex, start);
}

namespace {

// Pixels of the overlay's text colour in the bottom rows of the drawing area, where notices go.
int NoticePixels() {
    const std::vector<uint8_t> frame = ReadWindowPixels();
    const ShellState& s = Shell();
    int count = 0;
    // Only the bottom 90 rows of the drawing area are scanned, and only pixels exactly equal to
    // the overlay's text colour are counted.
    for (int y = s.th - 90; y < s.th; ++y)
        for (int x = 0; x < s.tw; ++x)
            if (PixelAt(frame, x, y) == k_textPink) ++count;
    return count;
}

}  // namespace

TEST_F(ViewTest, ALongNoticeWrapsWithinTheDrawingAreaWhateverTheWindowsWidth) {
    // A one-letter notice gives the pixel count for one letter. A 120-letter notice must then give
    // exactly 120 times that, so no letter is cut off or hidden under the panel. The drawing areas
    // here are 1024, 640 and 560 minus the panel width.
    for (int width : {1024, 640, 560}) {
        Resize(width, 768);
        ShellNotice("X");
        RunShellFrames(1);
        const int one = NoticePixels();
        ASSERT_GT(one, 0) << width;
        // Every letter of it shows beside the panel.
        ShellNotice(std::string(120, 'X'));
        RunShellFrames(1);
        EXPECT_EQ(NoticePixels(), 120 * one) << width;
    }
    // The notice countdown is set back to 0 before the next test shares the shell.
    Shell().noticeFrames = 0;
}
