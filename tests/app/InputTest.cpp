// Routing of keys, special keys, mouse buttons, drags and the wheel.
#include <GL/glu.h>

#include <cmath>

#include "ShellFixture.h"

using namespace skyrig;

namespace {

// Each input test starts from the default view with test 0 restarted and the logged key presses
// and releases emptied, so the log holds only what that test sends.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetView();
        Restart(0);
        Log().keys.clear();
        Log().keysUp.clear();
    }
    // Restores the view so a test's zoom or pan does not carry into later tests in the same
    // process.
    void TearDown() override { ResetView(); }
    // Casts the shell's current test to ProbeTest; every test here relies on the Restart(0) in
    // SetUp, or its own Restart(0), to make that cast hold.
    ProbeTest* Probe() { return static_cast<ProbeTest*>(Shell().test); }
};

}  // namespace

// 'z' multiplies the zoom by 1.1 and 'x' by 0.9, clamped to 0.02 ... 20; a wheel turn that would
// push past a limit leaves both zoom and centre as they are.
TEST_F(InputTest, ZoomKeysAndTheWheelStopAtTheSameLimits) {
    Keyboard('z', 10, 10);
    EXPECT_FLOAT_EQ(Shell().view.zoom, 1.1f);
    // 1.1^n first passes 20 at n = 32, so 60 presses hit the clamp well before the loop ends, and
    // the exact 20.0f shows it holds.
    for (int i = 0; i < 60; ++i) Keyboard('z', 10, 10);
    EXPECT_EQ(Shell().view.zoom, 20.0f);
    const b2Vec2 centreOut = Shell().view.centre;
    MouseWheel(0, -1, 100, 100);
    EXPECT_EQ(Shell().view.zoom, 20.0f);
    EXPECT_EQ(Shell().view.centre, centreOut);  // no zoom, no move

    Shell().view.zoom = 1.0f;
    Keyboard('x', 10, 10);
    EXPECT_FLOAT_EQ(Shell().view.zoom, 0.9f);
    // 0.9^n first drops below 0.02 at n = 38, so 100 presses end on the clamp.
    for (int i = 0; i < 100; ++i) Keyboard('x', 10, 10);
    EXPECT_EQ(Shell().view.zoom, 0.02f);
    MouseWheel(0, 1, 100, 100);
    EXPECT_EQ(Shell().view.zoom, 0.02f);

    // From just inside a limit the wheel stops at it.
    Shell().view.zoom = 19.0f;
    MouseWheel(0, -1, 100, 100);
    EXPECT_EQ(Shell().view.zoom, 20.0f);
    Shell().view.zoom = 0.021f;
    MouseWheel(0, 1, 100, 100);
    EXPECT_EQ(Shell().view.zoom, 0.02f);

    // The zoom reaches the projection: 50 x zoom units from bottom to top.
    GLfloat m[16];
    // The matrix is column-major and orthographic, so m[5] is 2 / (top - bottom) and 2 / m[5] is
    // the visible height in world units: 50 at zoom 1, 1 at zoom 0.02.
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    EXPECT_NEAR(2.0f / m[5], 50.0f * Shell().view.zoom, 1e-5f);
    // Zoom keys and the wheel belong to the shell and never reach the test's key log.
    EXPECT_TRUE(Log().keys.empty());
}

TEST_F(InputTest, WheelZoomKeepsThePointUnderTheCursorInPlace) {
    struct Case {
        int x, y, direction, turns;
    };
    // Cases cover both wheel directions, one turn and many, and points near the corners and near
    // the middle of a 1024x768 window.
    const Case cases[] = {{100, 100, 1, 1}, {700, 650, 1, 12}, {20, 740, -1, 5}, {402, 384, -1, 1}};
    for (const Case& c : cases) {
        // Each case starts from a known view, so the previous case's zoom does not compound into
        // this one.
        ResetView();
        Shell().view.centre.Set(3.0f, 7.0f);
        Resize(1024, 768);
        const b2Vec2 before = ScreenToWorld(c.x, c.y);
        for (int i = 0; i < c.turns; ++i) MouseWheel(0, c.direction, c.x, c.y);
        const b2Vec2 after = ScreenToWorld(c.x, c.y);
        // The tolerance grows with distance from the world origin, since larger coordinates carry
        // larger float rounding.
        const float tolerance = 1e-4f * (1.0f + before.Length());
        EXPECT_NEAR(after.x, before.x, tolerance) << c.x << "," << c.y;
        EXPECT_NEAR(after.y, before.y, tolerance) << c.x << "," << c.y;
        // Guards against a case passing only because the zoom never changed.
        EXPECT_NE(Shell().view.zoom, 1.0f);
        // The projection follows: the same point maps to the same pixel.
        GLdouble model[16], projection[16], wx, wy, wz;
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        // gluProject gives window y measured up from the bottom, so 768 - wy is the cursor's
        // top-down y.
        gluProject(before.x, before.y, 0.0, model, projection, viewport, &wx, &wy, &wz);
        EXPECT_NEAR(wx, c.x, 0.01);
        EXPECT_NEAR(768.0 - wy, c.y, 0.01);
    }
}

// A step up followed by a step down must come back to within 1e-5, so scrolling back and forth
// does not drift the zoom.
TEST_F(InputTest, WheelUpThenDownReturnsToTheStartingZoom) {
    Shell().view.zoom = 3.0f;
    MouseWheel(0, 1, 100, 100);
    EXPECT_LT(Shell().view.zoom, 3.0f);
    MouseWheel(0, -1, 100, 100);
    EXPECT_NEAR(Shell().view.zoom, 3.0f, 1e-5f);
}

// 'p' toggles pause between 0 and 1, space launches the probe's bomb, and 'r' rebuilds the test
// (one more construction, bomb gone) without touching zoom or centre.
TEST_F(InputTest, ShellKeysActAndEveryOtherKeyGoesToTheTest) {
    Keyboard('p', 0, 0);
    EXPECT_EQ(Shell().settings.pause, 1);
    Keyboard('p', 0, 0);
    EXPECT_EQ(Shell().settings.pause, 0);
    Shell().settings.pause = 5;  // anything but 0 toggles to 0
    Keyboard('p', 0, 0);
    EXPECT_EQ(Shell().settings.pause, 0);

    EXPECT_EQ(Probe()->Bomb(), nullptr);
    Keyboard(' ', 0, 0);
    EXPECT_NE(Probe()->Bomb(), nullptr);

    const int before = Log().constructed;
    Shell().view.zoom = 2.0f;
    Shell().view.centre.Set(1.0f, 2.0f);
    Keyboard('r', 0, 0);
    EXPECT_EQ(Log().constructed, before + 1);
    EXPECT_EQ(Probe()->Bomb(), nullptr);
    EXPECT_EQ(Shell().view.zoom, 2.0f);
    EXPECT_EQ(Shell().view.centre, b2Vec2(1.0f, 2.0f));

    // Tab is the shell's: it selects the next body.
    Probe()->Select(nullptr);
    Keyboard('\t', 0, 0);
    EXPECT_EQ(Probe()->Selected(), Probe()->box);

    // Capitals of the shell's letters are not shell keys: 'Z', 'X', 'R' and 'P' must reach the
    // test in order and leave zoom and pause alone, as must DEL (127).
    const unsigned char toTest[] = {'Z', 'X', 'R', 'P', 'a', 'q', '1', 127};
    for (unsigned char key : toTest) Keyboard(key, 0, 0);
    EXPECT_EQ(Log().keys, std::vector<unsigned char>(std::begin(toTest), std::end(toTest)));
    EXPECT_EQ(Shell().view.zoom, 2.0f);
    EXPECT_EQ(Shell().settings.pause, 0);

    // Every release goes to the test, even of 'z', which the shell takes on press.
    KeyboardUp('z', 0, 0);
    KeyboardUp('a', 0, 0);
    EXPECT_EQ(Log().keysUp, (std::vector<unsigned char>{'z', 'a'}));
}

// The brackets only move testSelection, wrapping across two tests; testIndex changes on the next
// SimulationLoop, which destroys the old test, creates the selected one and resets zoom to 1 and
// centre to (0, 20).
TEST_F(InputTest, BracketsChangeTheSelectionWhichSwitchesAfterTheNextFrame) {
    const int start = Shell().testIndex;
    const int other = 1 - start;
    Shell().view.zoom = 3.0f;
    Shell().view.centre.Set(7.0f, 8.0f);

    Keyboard(']', 0, 0);
    EXPECT_EQ(Shell().testSelection, other);
    EXPECT_EQ(Shell().testIndex, start);
    Keyboard(']', 0, 0);
    EXPECT_EQ(Shell().testSelection, start);  // wrapped
    Keyboard('[', 0, 0);
    EXPECT_EQ(Shell().testSelection, other);
    Keyboard('[', 0, 0);
    EXPECT_EQ(Shell().testSelection, start);  // wrapped the other way
    Keyboard('[', 0, 0);
    EXPECT_EQ(Shell().testSelection, other);

    ::Test* old = Shell().test;
    const int destroyed = Log().destroyed;
    // One frame performs the switch that the brackets only requested.
    SimulationLoop();
    EXPECT_EQ(Shell().testIndex, other);
    EXPECT_NE(Shell().test, nullptr);
    EXPECT_EQ(Log().lastCreated, other);
    EXPECT_EQ(Log().destroyed, destroyed + 1);
    (void)old;
    EXPECT_EQ(Shell().view.zoom, 1.0f);
    EXPECT_EQ(Shell().view.centre, b2Vec2(0.0f, 20.0f));
    EXPECT_TRUE(Log().keys.empty());
}

// Plain arrows pan the view by 0.5 units; Ctrl alone leaves the view and moves the world by 2
// units, seen as the box shifting. Ctrl together with Shift or Alt pans instead, and Page Up and
// Ctrl+F1 change neither.
TEST_F(InputTest, ArrowsPanAndCtrlAloneShiftsTheOrigin) {
    struct Case {
        int key;
        int modifiers;
        b2Vec2 viewMove;
        b2Vec2 bodyMove;
    };
    const Case cases[] = {
        {GLUT_KEY_LEFT, 0, b2Vec2(-0.5f, 0.0f), b2Vec2(0.0f, 0.0f)},
        {GLUT_KEY_RIGHT, 0, b2Vec2(0.5f, 0.0f), b2Vec2(0.0f, 0.0f)},
        {GLUT_KEY_UP, 0, b2Vec2(0.0f, 0.5f), b2Vec2(0.0f, 0.0f)},
        {GLUT_KEY_DOWN, 0, b2Vec2(0.0f, -0.5f), b2Vec2(0.0f, 0.0f)},
        {GLUT_KEY_LEFT, GLUT_ACTIVE_CTRL, b2Vec2(0.0f, 0.0f), b2Vec2(-2.0f, 0.0f)},
        {GLUT_KEY_RIGHT, GLUT_ACTIVE_CTRL, b2Vec2(0.0f, 0.0f), b2Vec2(2.0f, 0.0f)},
        {GLUT_KEY_UP, GLUT_ACTIVE_CTRL, b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, 2.0f)},
        {GLUT_KEY_DOWN, GLUT_ACTIVE_CTRL, b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, -2.0f)},
        // Ctrl with Shift or Alt is not Ctrl: it pans.
        {GLUT_KEY_LEFT, GLUT_ACTIVE_CTRL | GLUT_ACTIVE_SHIFT, b2Vec2(-0.5f, 0.0f), b2Vec2(0, 0)},
        {GLUT_KEY_UP, GLUT_ACTIVE_CTRL | GLUT_ACTIVE_ALT, b2Vec2(0.0f, 0.5f), b2Vec2(0, 0)},
        {GLUT_KEY_PAGE_UP, 0, b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, 0.0f)},
        {GLUT_KEY_F1, GLUT_ACTIVE_CTRL, b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        // Moves are measured per case, so the view and the box may drift across cases without
        // upsetting the checks.
        const b2Vec2 view = Shell().view.centre;
        const b2Vec2 body = Probe()->box->GetPosition();
        g_modifiers = c.modifiers;
        KeyboardSpecial(c.key, 0, 0);
        const b2Vec2 dv = Shell().view.centre - view;
        const b2Vec2 db = Probe()->box->GetPosition() - body;
        EXPECT_NEAR(dv.x, c.viewMove.x, 1e-5f) << c.key << " mods " << c.modifiers;
        EXPECT_NEAR(dv.y, c.viewMove.y, 1e-5f) << c.key << " mods " << c.modifiers;
        EXPECT_NEAR(db.x, c.bodyMove.x, 1e-5f) << c.key << " mods " << c.modifiers;
        EXPECT_NEAR(db.y, c.bodyMove.y, 1e-5f) << c.key << " mods " << c.modifiers;
    }
    // The pan reached the projection: the view centre maps to clip coordinate 0.
    g_modifiers = 0;
    // g_modifiers was cleared first, so this right arrow pans rather than shifting the origin.
    KeyboardSpecial(GLUT_KEY_RIGHT, 0, 0);
    GLfloat m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    const b2Vec2 c = Shell().view.centre;
    // For an orthographic matrix, clip x is m[0] * x + m[12]; a view centred on c maps c to 0 on
    // both axes.
    EXPECT_NEAR(m[0] * c.x + m[12], 0.0f, 1e-5f);
    EXPECT_NEAR(m[5] * c.y + m[13], 0.0f, 1e-5f);
    EXPECT_TRUE(Log().keys.empty());  // special keys never reach the test
}

// Home resets the view whether or not Ctrl is held, although Ctrl turns the arrows into origin
// shifts.
TEST_F(InputTest, HomeRestoresCentreAndZoomWithOrWithoutCtrl) {
    for (int mods : {0, GLUT_ACTIVE_CTRL}) {
        Shell().view.zoom = 4.0f;
        Shell().view.centre.Set(-3.0f, 9.0f);
        g_modifiers = mods;
        KeyboardSpecial(GLUT_KEY_HOME, 0, 0);
        EXPECT_EQ(Shell().view.zoom, 1.0f);
        EXPECT_EQ(Shell().view.centre, b2Vec2(0.0f, 20.0f));
    }
}

// Only Shift alone aims; Shift with Ctrl, Ctrl alone and no modifier all grab.
TEST_F(InputTest, LeftButtonGrabsWithoutShiftAndAimsWithShiftAlone) {
    int x, y;
    // A point near the middle of the probe's box, which sits around (0, 10).
    WorldToScreen(b2Vec2(0.2f, 10.3f), &x, &y);

    struct Case {
        int modifiers;
        bool grabs, aims;
    };
    const Case cases[] = {{0, true, false},
                          {GLUT_ACTIVE_SHIFT, false, true},
                          {GLUT_ACTIVE_SHIFT | GLUT_ACTIVE_CTRL, true, false},
                          {GLUT_ACTIVE_CTRL, true, false}};
    for (const Case& c : cases) {
        // A fresh restart per case keeps a bomb or joint from the previous case from carrying
        // over.
        Restart(0);
        g_modifiers = c.modifiers;
        Mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
        EXPECT_EQ(Probe()->BombAiming(), c.aims) << c.modifiers;
        const b2Vec2 p = ScreenToWorld(x, y);
        // The press records the cursor's world point before any motion.
        EXPECT_EQ(Probe()->MouseWorld(), p);

        // Drag 30 pixels right: the press grabs (a press alone only selects), and the joint's
        // target (or the aim) follows the cursor.
        MouseMotion(x + 30, y);
        EXPECT_EQ(Probe()->MouseJoint() != nullptr, c.grabs) << c.modifiers;
        const b2Vec2 q = ScreenToWorld(x + 30, y);
        EXPECT_EQ(Probe()->MouseWorld(), q);
        if (c.grabs) {
            EXPECT_EQ(Probe()->MouseJoint()->GetTarget(), q);
        }

        // Modifiers are cleared before release, so what the release does follows from how the
        // press began, not from keys held at release.
        g_modifiers = 0;
        Mouse(GLUT_LEFT_BUTTON, GLUT_UP, x + 30, y);
        EXPECT_EQ(Probe()->MouseJoint(), nullptr);
        EXPECT_FALSE(Probe()->BombAiming());
        if (c.aims) {
            ASSERT_NE(Probe()->Bomb(), nullptr);
            EXPECT_EQ(Probe()->Bomb()->GetPosition(), p);
            // Slingshot: the velocity is 30 times the vector from the release point back to the
            // press point, so a drag to the right launches the bomb to the left.
            b2Vec2 v = p - q;
            v *= 30.0f;
            EXPECT_EQ(Probe()->Bomb()->GetLinearVelocity(), v);
        } else {
            EXPECT_EQ(Probe()->Bomb(), nullptr);
        }
    }
}

// Selecting is looking: a press selects the body under it and leaves the world alone. Only once
// the pointer has moved a few pixels does the press become a grab, anchored where it was pressed.
TEST_F(InputTest, APressGrabsOnlyOnceThePointerHasMovedAFewPixels) {
    b2Body* box = Probe()->box;
    // The box is put to sleep so that waking can only come from the grab.
    box->SetAwake(false);
    int x, y;
    WorldToScreen(b2Vec2(0.2f, 10.3f), &x, &y);
    const b2Vec2 pressed = ScreenToWorld(x, y);

    Mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
    EXPECT_EQ(Probe()->Selected(), box);
    EXPECT_EQ(Probe()->MouseJoint(), nullptr);
    EXPECT_EQ(Probe()->World()->GetJointCount(), 0);
    EXPECT_FALSE(box->IsAwake());
    // A hand's tremor is no drag.
    MouseMotion(x + 2, y - 2);
    EXPECT_EQ(Probe()->MouseJoint(), nullptr);
    EXPECT_FALSE(box->IsAwake());

    MouseMotion(x + 12, y);
    ASSERT_NE(Probe()->MouseJoint(), nullptr);
    EXPECT_TRUE(box->IsAwake());
    // The joint is anchored at the press point, not where the threshold was crossed, so the body
    // is held where it was first touched.
    EXPECT_NEAR(Probe()->MouseJoint()->GetAnchorB().x, pressed.x, 1e-5f);
    EXPECT_NEAR(Probe()->MouseJoint()->GetAnchorB().y, pressed.y, 1e-5f);
    EXPECT_EQ(Probe()->MouseJoint()->GetTarget(), ScreenToWorld(x + 12, y));
    Mouse(GLUT_LEFT_BUTTON, GLUT_UP, x + 12, y);
    EXPECT_EQ(Probe()->MouseJoint(), nullptr);

    // A click that never moved: selected, and the world as it was.
    Restart(0);
    box = Probe()->box;
    box->SetAwake(false);
    Mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
    // A one-pixel wobble between press and release must still count as a click.
    MouseMotion(x + 1, y);
    Mouse(GLUT_LEFT_BUTTON, GLUT_UP, x + 1, y);
    EXPECT_EQ(Probe()->Selected(), box);
    EXPECT_EQ(Probe()->World()->GetJointCount(), 0);
    EXPECT_FALSE(box->IsAwake());
}

TEST_F(InputTest, RightDragKeepsTheGrabbedWorldPointUnderTheCursor) {
    // A zoom other than 1 catches a pan that ignores the world-per-pixel scale.
    Shell().view.zoom = 1.7f;
    Resize(1024, 768);
    const int x0 = 300, y0 = 400;
    const b2Vec2 grabbed = ScreenToWorld(x0, y0);
    Mouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, x0, y0);

    const int path[][2] = {{320, 390}, {410, 350}, {500, 500}, {123, 650}};
    // After each move the pressed world point must sit under the cursor again, whether the path
    // runs right, up, down or back left.
    for (const auto& pt : path) {
        MouseMotion(pt[0], pt[1]);
        const b2Vec2 under = ScreenToWorld(pt[0], pt[1]);
        EXPECT_NEAR(under.x, grabbed.x, 1e-3f);
        EXPECT_NEAR(under.y, grabbed.y, 1e-3f);
    }
    EXPECT_EQ(Probe()->MouseJoint(), nullptr);  // the right button grabs nothing

    // After release, motion no longer moves the view.
    Mouse(GLUT_RIGHT_BUTTON, GLUT_UP, 123, 650);
    const b2Vec2 centre = Shell().view.centre;
    MouseMotion(600, 100);
    EXPECT_EQ(Shell().view.centre, centre);  // panning ended
}

// Press, drag and release with the middle button must leave the view, joints and bomb untouched.
TEST_F(InputTest, MiddleButtonDoesNothing) {
    int x, y;
    WorldToScreen(b2Vec2(0.0f, 10.0f), &x, &y);
    const b2Vec2 centre = Shell().view.centre;
    Mouse(GLUT_MIDDLE_BUTTON, GLUT_DOWN, x, y);
    MouseMotion(x + 50, y + 50);
    Mouse(GLUT_MIDDLE_BUTTON, GLUT_UP, x + 50, y + 50);
    EXPECT_EQ(Probe()->MouseJoint(), nullptr);
    EXPECT_EQ(Probe()->Bomb(), nullptr);
    EXPECT_EQ(Shell().view.centre, centre);
}
