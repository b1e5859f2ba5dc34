// Program start, the timer-driven frame, the view and its projection.
#include "Shell.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "SceneEdit.h"
#include "ShellModules.h"
#include "ShellParts.h"
#include "Test.h"
#include "TextLines.h"
#include "Timeline.h"
#include "TimelineBranch.h"

namespace skyrig {

namespace {

ShellContext* g_current = nullptr;
// The context made for drivers (tests) that use the shell without making one first.
std::unique_ptr<ShellContext> g_fallback;

}  // namespace

ShellContext& CurrentOrDefaultContext() {
    if (!g_current) {
        g_fallback = std::make_unique<ShellContext>();
        SetCurrentContext(g_fallback.get());
    }
    return *g_current;
}

ShellContext::ShellContext() : parts_(std::make_unique<ShellParts>()) {}
ShellContext::~ShellContext() = default;

ShellContext* CreateContext() {
    auto* context = new ShellContext;
    if (!g_current) SetCurrentContext(context);
    return context;
}

void DestroyContext(ShellContext* context) {
    if (!context) context = g_current;
    if (context == g_current) SetCurrentContext(nullptr);
    if (context == g_fallback.get())
        g_fallback.reset();
    else
        delete context;
}

ShellContext* CurrentContext() {
    return g_current;
}

void SetCurrentContext(ShellContext* context) {
    g_current = context;
    SetCurrentPictureTextures(context ? &context->parts().pictures : nullptr);
}

ShellParts& CurrentParts() {
    return CurrentOrDefaultContext().parts();
}

ShellState& Shell() {
    return CurrentOrDefaultContext().state;
}

namespace {

constexpr int k_framePeriodMs = 16;
// Frames drawn after input before the window may rest: the panel shows a click or a hover a
// frame or two after it came (a release is handed to it a frame late).
constexpr int k_inputSettleFrames = 10;
// Frames drawn after anything moved, so that where it stopped is what stays on screen.
constexpr int k_motionSettleFrames = 2;

bool AnyBodyAwake(const b2World& world) {
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext())
        if (body->IsAwake()) return true;
    return false;
}

// Nothing on screen would change in the next frame, settling aside.
bool ShellStill() {
    const ShellState& s = Shell();
    const Test* test = s.test;
    if (!test || s.testSelection != s.testIndex) return false;
    const Settings& settings = s.settings;
    // A past step shown holds the world still; playing the recording moves what is shown.
    if (TimelinePlaying() || TimelineBranching()) return false;
    const bool stepping =
        !ShellEditing() && !TimelineShowingPast() && (!settings.pause || settings.singleStep);
    if (stepping && AnyBodyAwake(*test->World())) return false;
    // The profile's figures change with every frame, paused or not.
    if (settings.drawProfile) return false;
    if (test->MouseJoint() || test->BombAiming() || s.leftPressWaiting || s.rMouseDown ||
        s.panelButtons != 0)
        return false;
    if (PanelEditingText() || s.noticeFrames > 0) return false;
    if (SceneEdit().press.down || SceneEdit().rebuildPending) return false;
    const BodyWindowState& bodyWindow = CurrentParts().bodyWindow;
    if (bodyWindow.windowShown && bodyWindow.refusalFrames > 0) return false;
    if (test->Following()) {
        b2Vec2 point;
        if (test->TrackedPoint(&point) && point.IsValid() &&
            !(point.x == s.view.centre.x && point.y == s.view.centre.y))
            return false;
    }
    return !test->Animating(settings);
}

}  // namespace

void ShellViewBounds(b2Vec2* lower, b2Vec2* upper) {
    const ShellState& s = Shell();
    const float ratio = float(s.tw) / float(s.th);
    b2Vec2 extents(ratio * 25.0f, 25.0f);
    extents *= s.view.zoom;
    *lower = s.view.centre - extents;
    *upper = s.view.centre + extents;
}

void ShellCreateTest(int index) {
    ShellState& s = Shell();
    // A press made in the old test grabs nothing in the new one.
    s.leftPressWaiting = false;
    delete s.test;
    s.test = nullptr;
    s.entry = s.table + index;
    s.test = s.entry->factory ? s.entry->factory() : s.entry->fileFactory(s.entry->file);
    ShellShowWindowTitle(ShellWindowTitle(*s.entry));
    // A scene's own switches first: the test's start-up choices and the user's come after.
    s.test->TakeWorldSwitches(&s.settings);
    // The start is the authored scene's, when the row has one with edits (or is being edited).
    EditTestMade();
    EditUpdateTitle();
    TimelineTestMade();
}

std::string ShellSubmit(const Command& command) {
    ShellState& s = Shell();
    if (!s.test) return "there is no test";
    const std::string refusal = s.test->Submit(command, &s.settings);
    if (s.test->RestartAsked()) ShellCreateTest(s.testIndex);
    return refusal;
}

void ShellStart(int* argc, char** argv) {
    ShellState& s = Shell();

    s.testCount = CountTests(s.table);
    if (s.testCount == 0) {
        fprintf(stderr, "There is no test to run: the table of tests is empty.\n");
        exit(EXIT_FAILURE);
    }
    s.testIndex = b2Clamp(s.testIndex, 0, s.testCount - 1);
    s.testSelection = s.testIndex;

    // Mesa's software renderer frees and reallocates large buffers every frame; with glibc's
    // default trim threshold the heap top goes back to the kernel each time and every frame pays
    // for page faults again (about four times the frame's cost). Keep freed heap memory instead.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);

    glutInit(argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    glutInitWindowSize(s.width, s.height);
    // Titled after the running test as soon as there is one.
    s.mainWindow = glutCreateWindow("Skyrig");
    // Closing the window ends the event loop, so the shell can clean up before the process ends.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);

    // The window's GL context is current now, so a test may create GL objects when built.
    ShellCreateTest(s.testIndex);
    s.test->ChooseStartSettings(&s.settings);
    if (s.startEditing) ShellToggleEditMode();

    glutDisplayFunc(SimulationLoop);
    glutReshapeFunc(Resize);
    glutKeyboardFunc(Keyboard);
    glutSpecialFunc(KeyboardSpecial);
    glutMouseFunc(Mouse);
    glutMouseWheelFunc(MouseWheel);
    glutMotionFunc(MouseMotion);
    glutKeyboardUpFunc(KeyboardUp);
    glutSpecialUpFunc(KeyboardSpecialUp);
    glutPassiveMotionFunc(MousePassiveMotion);

    PanelInit();
    Resize(s.width, s.height);
}

void ShellRun() {
    glutTimerFunc(k_framePeriodMs, Timer, 0);
    glutMainLoop();
    ShellShutdown();
}

void Timer(int) {
    ShellTick();
    glutTimerFunc(k_framePeriodMs, Timer, 0);
}

bool ShellTick() {
    ShellState& s = Shell();
    if (s.mainWindow == 0) return false;
    // A resting window is not drawn, but what can change from outside is still looked at.
    if (ShellResting() && !(s.test && s.test->LookForChanges())) return false;
    glutSetWindow(s.mainWindow);
    glutPostRedisplay();
    return true;
}

bool ShellResting() {
    return Shell().settleFrames == 0 && ShellStill();
}

int64_t ShellFramesDrawn() {
    return Shell().framesDrawn;
}

void ShellWake() {
    ShellState& s = Shell();
    s.settleFrames = std::max(s.settleFrames, k_inputSettleFrames);
    if (s.mainWindow == 0) return;
    glutSetWindow(s.mainWindow);
    glutPostRedisplay();
}

void SimulationLoop() {
    ShellState& s = Shell();

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    ++s.framesDrawn;
    if (s.settleFrames > 0) --s.settleFrames;
    const View frameStart = s.view;
    FollowTrackedPoint();
    const View oldView = s.view;
    s.test->BeginOverlay();
    s.test->ApplyQueued();
    EditBeforeStep();
    TimelineBeforeFrame();
    if (ShellEditing()) {
        // The scene at its start: drawn, never stepped.
        Settings stopped = s.settings;
        stopped.pause = 1;
        stopped.singleStep = 0;
        s.test->Step(&stopped);
        stopped.pause = s.settings.pause;
        stopped.singleStep = s.settings.singleStep;
        s.settings = stopped;
    } else if (TimelineShowingPast()) {
        // The world waits, untouched, while the recording shows where it was.
        TimelineDrawPast();
    } else {
        const int32 stepsBefore = s.test->StepCount();
        s.test->Step(&s.settings);
        TimelineAfterStep(stepsBefore);
    }
    EditAfterStep();

    // A test may move the view; written so that a NaN counts as a change.
    const View& view = s.view;
    if (!(view.centre.x == oldView.centre.x && view.centre.y == oldView.centre.y &&
          view.zoom == oldView.zoom))
        Resize(s.width, s.height);

    DrawViewGuides();
    s.test->DrawTitle(s.test->TextLeft(), k_titleBaseline, s.entry->name);
    if (s.helpShown) DrawHelpOverlay();
    if (s.noticeFrames > 0) {
        --s.noticeFrames;
        // A long notice (a snapshot's error names the file and the reason) is wrapped upwards
        // from the bottom edge at the drawing area's right edge, never running on under the panel.
        const int left = s.test->TextLeft();
        const size_t columns = static_cast<size_t>(std::max(1, (s.tw - left - k_textLeft) / 8));
        const std::vector<std::string> lines = WrapLines(s.notice, columns, 4);
        // Above the timeline bar, which the panel draws over the world's bottom edge.
        const int bottom = s.th - 8 - TimelineBarHeight();
        for (size_t i = 0; i < lines.size(); ++i)
            s.test->Draw().DrawString(
                left, bottom - k_textLineHeight * static_cast<int>(lines.size() - 1 - i), "%s",
                lines[i].c_str());
    }
    PanelDraw();
    glutSwapBuffers();
    EditUpdateTitle();

    // Whatever moved in this frame is drawn where it stopped before the window rests.
    const bool viewMoved =
        !(frameStart.centre.x == s.view.centre.x && frameStart.centre.y == s.view.centre.y &&
          frameStart.zoom == s.view.zoom);
    if (viewMoved || !ShellStill()) s.settleFrames = std::max(s.settleFrames, k_motionSettleFrames);

    if (s.testSelection != s.testIndex) {
        s.testIndex = b2Clamp(s.testSelection, 0, s.testCount - 1);
        s.testSelection = s.testIndex;
        ShellCreateTest(s.testIndex);
        s.test->ChooseStartSettings(&s.settings);
        s.view = View();
        Resize(s.width, s.height);
    }
}

void Resize(int w, int h) {
    ShellState& s = Shell();
    // A new size (or view) is drawn at once, resting or not.
    if (w != s.width || h != s.height) ShellWake();
    s.width = w;
    s.height = h;

    // The drawing area is the window less the panel; kept at least one pixel in each direction
    // so that a tiny or minimised window never divides by zero.
    s.tx = 0;
    s.ty = 0;
    s.tw = std::max(w - k_panelWidth, 1);
    s.th = std::max(h, 1);
    glViewport(s.tx, s.ty, s.tw, s.th);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    b2Vec2 lower, upper;
    ShellViewBounds(&lower, &upper);
    gluOrtho2D(lower.x, upper.x, lower.y, upper.y);
}

b2Vec2 ScreenToWorld(int x, int y) {
    const ShellState& s = Shell();
    const float u = x / float(s.tw);
    const float v = (s.th - y) / float(s.th);

    b2Vec2 lower, upper;
    ShellViewBounds(&lower, &upper);

    b2Vec2 p;
    p.x = (1.0f - u) * lower.x + u * upper.x;
    p.y = (1.0f - v) * lower.y + v * upper.y;
    return p;
}

void Restart(int) {
    ShellState& s = Shell();
    if (s.test)
        ShellSubmit(Command{CommandKind::Restart});
    else
        ShellCreateTest(s.testIndex);
    Resize(s.width, s.height);
}

void Exit(int code) {
    glutLeaveMainLoop();
    ShellShutdown();
    exit(code);
}

void ShellShutdown() {
    // Release the test, the panel and the window (and with it the GL context) before the
    // process ends.
    ShellState& s = Shell();
    // Edits the files do not hold are kept beside them, and the notice says where.
    WriteRecoveryCopies();
    delete s.test;
    s.test = nullptr;
    PanelShutdown();
    if (s.mainWindow != 0 && glutGetWindow() != 0) glutDestroyWindow(s.mainWindow);
    s.mainWindow = 0;
#if defined(__SANITIZE_ADDRESS__)
    // Check for leaks now, while the GL driver is still loaded: at exit the driver is unloaded
    // first and its own allocations could no longer be told apart from ours.
    __lsan_do_leak_check();
#endif
}

void Pause(int) {
    ShellSubmit(Command{CommandKind::Pause});
}

void SingleStep(int) {
    ShellSubmit(Command{CommandKind::SingleStep});
}

int ShellModifiers() {
    const ShellState& s = Shell();
    return s.modifiersSource ? s.modifiersSource() : glutGetModifiers();
}

}  // namespace skyrig

// The ImGui GLUT backend reads the modifier keys through this name (see app/CMakeLists.txt), so
// drivers that call the input callbacks directly can supply them.
extern "C" int ShellModifiersForPanel(void) {
    return skyrig::ShellModifiers();
}

namespace skyrig {

void ShellNotice(const std::string& text) {
    ShellState& s = Shell();
    s.notice = text;
    s.noticeFrames = k_noticeFrames;
    printf("%s\n", text.c_str());
    fflush(stdout);
}

bool ShellSceneModified() {
    const authoring::SceneDocument* document = LoadedRowDocument();
    return document && document->Modified();
}

void SaveSnapshot(int) {
    Test* test = Shell().test;
    if (!test) return;
    // A past step's world is rebuilt from the run's log first, away from the frame.
    if (TimelineShowingPast()) {
        TimelineRunFromHere(true);
        return;
    }
    std::string saved, error;
    if (test->SaveSnapshot(&saved, &error))
        ShellNotice("Snapshot saved as " + saved);
    else
        ShellNotice("No snapshot: " + error);
}

}  // namespace skyrig
