#pragma once

// The application shell: window, timer-driven frame, view and projection, input routing and the
// control panel. This is the shell library's one public header.
//
// main() is ShellStart + ShellRun; other programs (the headless driver, tests) drive the same
// frame by calling ShellStart, then SimulationLoop once per frame. Note that glutMainLoopEvent
// runs SimulationLoop itself when the window system asks for a redraw (for example when the
// window is first shown). Everything the shell keeps is in one context, skyrig::ShellContext, that
// the program creates and owns (as Dear ImGui keeps its state in one context); Shell() is the
// current context's record. Every name here is in namespace skyrig, and its functions act on the
// current context, as Dear ImGui's act on its current context.

#include <box2d/box2d.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "Settings.h"

class Test;
struct Control;

namespace skyrig {

// ---- The table of tests ----

using TestCreateFcn = Test* (*)();
using FileTestCreateFcn = Test* (*)(const char* file);

// One row of the table of tests the shell can run: a test built in code (`factory`), or a test
// that plays a file (`fileFactory` with `file`). The program composes the table (the project's
// is g_testEntries, TestCatalog.h) and hands it to the shell, which knows no test by name.
struct TestEntry {
    const char* name;
    TestCreateFcn factory;
    FileTestCreateFcn fileFactory = nullptr;
    const char* file = nullptr;
};

// Number of rows before the first row without a factory of either kind; 0 for no table.
int CountTests(const TestEntry* entries);

// ---- The shell's state ----

// Width of the control panel docked on the window's right edge, in pixels.
constexpr int k_panelWidth = 220;

// What part of the world the drawing area shows: the rectangle around `centre` that is
// 50 x `zoom` units tall and as wide as the drawing area's aspect asks. The defaults are the
// start view, which HOME and a switch of tests return to.
struct View {
    b2Vec2 centre{0.0f, 20.0f};
    float zoom = 1.0f;
};

struct ShellState {
    // The table the shell runs (set before ShellStart; ended by a row without a factory) and its
    // number of rows (counted there).
    const TestEntry* table = nullptr;
    int testCount = 0;
    // Row of the running test. Before ShellStart: the row to start with (clamped there).
    int testIndex = 0;
    // Row chosen in the list or with [ and ]; the shell switches to it after the current frame.
    int testSelection = 0;
    // The running test and its row; the shell owns the test (deleted on restart, switch and
    // shutdown).
    const TestEntry* entry = nullptr;
    Test* test = nullptr;

    // Simulation and drawing switches, edited by the panel and the keys, passed to every Step.
    Settings settings;
    // The view. After changing it, call Resize(width, height) to apply it to the projection (the
    // frame does so itself when the running test's Step changed it).
    View view;

    // freeglut's window id; 0 while there is no window.
    int mainWindow = 0;
    // Window size in pixels, as the last Resize recorded it.
    int width = 1024;
    int height = 768;
    // Drawing area beside the panel (origin and size in pixels), at least 1 x 1.
    int tx = 0, ty = 0, tw = 1024 - k_panelWidth, th = 768;

    // A left press (without Shift) that has selected but not yet grabbed: it becomes a grab, at
    // the pixel and world point where it was pressed, once the pointer has moved
    // k_grabDistancePixels from there, so that a click only looks.
    bool leftPressWaiting = false;
    int leftPressX = 0, leftPressY = 0;
    b2Vec2 leftPressWorld{0.0f, 0.0f};
    // Right-button pan in progress, and the world point last under the cursor.
    bool rMouseDown = false;
    b2Vec2 lastp{0.0f, 0.0f};
    // Mouse buttons (bit per GLUT button) whose press the panel took; their release and drags
    // go to the panel too.
    int panelButtons = 0;
    // Source of the modifier keys (GLUT_ACTIVE_SHIFT, ...) the shell and the panel read instead
    // of glutGetModifiers(), which only answers inside freeglut's input callbacks: drivers that
    // call the input callbacks directly set it before ShellStart. Null: glutGetModifiers().
    int (*modifiersSource)() = nullptr;

    // A short message shown at the bottom of the drawing area for a few seconds (where a
    // snapshot or a screenshot went, or why it failed), and the frames it has left.
    std::string notice;
    int noticeFrames = 0;

    // The help overlay (F1) is shown over the world.
    bool helpShown = false;

    // Start in Edit mode (set before ShellStart: `--edit`).
    bool startEditing = false;

    // Frames SimulationLoop has drawn.
    int64_t framesDrawn = 0;
    // Frames still to draw before the window may rest: after input (the panel takes a few frames
    // to show what it did) and after anything moved (so that its last position is drawn).
    int settleFrames = 0;
};

// The modules' own state (panel, Body window, number fields), private to the shell library.
struct ShellParts;

// Everything the shell keeps: its record and its modules' state. A program makes one with
// CreateContext before it starts the shell and ends it with DestroyContext after ShellShutdown.
class ShellContext {
public:
    ShellContext();
    ~ShellContext();
    ShellContext(const ShellContext&) = delete;
    ShellContext& operator=(const ShellContext&) = delete;

    ShellState state;
    ShellParts& parts() { return *parts_; }

    // The record of type T that a program keeps in this context beside the shell's own (the
    // demo's lasting choices, the rows of the table the program composed): made on first use,
    // owned by the context and ended with it.
    template <class T>
    T& Record() {
        std::shared_ptr<void>& slot = records_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

private:
    std::unique_ptr<ShellParts> parts_;
    std::map<std::type_index, std::shared_ptr<void>> records_;
};

// Makes a context, and makes it the current one when there is none. The caller owns it.
ShellContext* CreateContext();
// Ends `context` (the current one when null); there is no current context after ending it.
void DestroyContext(ShellContext* context = nullptr);
// The context the shell's calls use; null when there is none.
ShellContext* CurrentContext();
void SetCurrentContext(ShellContext* context);
// The current context; a driver that made none gets one on first use, kept until the process
// ends (as Shell() does).
ShellContext& CurrentOrDefaultContext();

// The current context's record of type T (ShellContext::Record).
template <class T>
T& ProgramRecord() {
    return CurrentOrDefaultContext().Record<T>();
}

// A context made current for a scope and ended with it; the one current before comes back.
class ScopedContext {
public:
    ScopedContext() : previous_(CurrentContext()), context_(CreateContext()) {
        SetCurrentContext(context_);
    }
    ~ScopedContext() {
        DestroyContext(context_);
        SetCurrentContext(previous_);
    }
    ScopedContext(const ScopedContext&) = delete;
    ScopedContext& operator=(const ScopedContext&) = delete;

private:
    ShellContext* previous_;
    ShellContext* context_;
};

// How far, in pixels, the pointer moves with the left button held before a press grabs.
constexpr int k_grabDistancePixels = 4;

// Frames a notice stays on screen: three seconds at the 16 ms frame.
constexpr int k_noticeFrames = 180;

// Shows a notice (replacing the one on screen) and prints it on standard output.
void ShellNotice(const std::string& text);

// Writes the running test's world beside the file it came from and says where, or why not, in a
// notice. Ctrl+S and the panel's "Save Snapshot" button call it.
void SaveSnapshot(int);

// Saves the frame just drawn, the whole window, as skyrig-YYYYMMDD-HHMMSS.png (local time) in
// the current folder, with "-2", "-3", ... before ".png" when the name is taken (never over a
// file); the notice says where, or why not. F12 calls it.
void SaveScreenshot(int);

// "skyrig-YYYYMMDD-HHMMSS.png" for the given local time; from the second try on, "-N" before
// ".png" (try 2 gives "...-2.png").
std::string ScreenshotName(const std::tm& local, int attempt);

// Creates the first free name of ScreenshotName in `folder` as an empty file (O_CREAT | O_EXCL, so
// no existing file is ever opened) and gives its path. False with the reason when no file could
// be created there.
bool ClaimScreenshotFile(const std::string& folder, const std::tm& local, std::string* path,
                         std::string* error);

// The whole window as the frame just drawn left it (the back buffer, read after the swap), three
// bytes a pixel, top row first, Shell().width x Shell().height pixels.
std::vector<uint8_t> ReadWindowPixels();

// The shell's own keys and mouse actions, in the order the help overlay and the README list them.
// Control is defined in Test.h.
const std::vector<Control>& ShellKeyControls();
const std::vector<Control>& ShellMouseControls();

// The current context's record. A driver that made no context gets one on first use, kept until the
// process ends.
ShellState& Shell();

// Modifier keys as the shell sees them (through modifiersSource when set).
int ShellModifiers();

// ---- Start, frame and view ----

// Counts the tests, clamps the start index, initialises freeglut, opens the 1024 x 768 window,
// creates the test (titling the window "Skyrig — " and its scene file or row), registers the
// callbacks and sets up the panel. Prints a message and ends the process with a failure status when
// the table of tests is empty.
void ShellStart(int* argc, char** argv);
// Arms the 16 ms timer and enters freeglut's event loop; cleans up when the loop returns (the
// window was closed).
void ShellRun();
// Deletes the running test, the panel and the window. Exit and ShellRun call it; a driver that
// runs frames itself calls it before it ends.
void ShellShutdown();

// One frame: step and draw the running test, its title and the panel, swap buffers, and switch
// tests when the selection changed. Does not depend on the timer.
void SimulationLoop();
// The 16 ms timer: asks for a frame unless the window rests (ShellTick), then arms itself again.
void Timer(int);
// Asks freeglut for a frame, unless the window rests and the running test saw no change from
// outside (Test::LookForChanges). True when it asked.
bool ShellTick();
// Nothing on screen would change in a frame: the world is paused or asleep (no body awake), and
// nothing is dragged, aimed, typed, counting down or otherwise moving, and no input came within
// the last few frames. A resting window is drawn again only on input or change.
bool ShellResting();
// Frames drawn so far (SimulationLoop).
int64_t ShellFramesDrawn();
// Input arrived or the window changed: the window is drawn again and settles for a few frames.
void ShellWake();
// Records the window size and re-applies the viewport and the projection of the view.
void Resize(int w, int h);
// Recreates the running test from its table row; the view stays.
void Restart(int);
// Leaves the event loop and ends the process with the given status.
void Exit(int code);
// Window pixel (origin top left) to world point, through the current view.
b2Vec2 ScreenToWorld(int x, int y);

// ---- Input callbacks ----

// Each event reaches the panel first. A driver calling them directly should follow a Keyboard
// with its KeyboardUp, or the panel keeps the key held; and, outside freeglut's callbacks,
// supply the modifier keys through Shell().modifiersSource.
void Keyboard(unsigned char key, int x, int y);
void KeyboardSpecial(int key, int x, int y);
void KeyboardUp(unsigned char key, int x, int y);
// Only the panel sees special-key releases.
void KeyboardSpecialUp(int key, int x, int y);
void Mouse(int button, int state, int x, int y);
void MouseMotion(int x, int y);
// Motion with no button held: only the panel follows it (to highlight its controls).
void MousePassiveMotion(int x, int y);
void MouseWheel(int wheel, int direction, int x, int y);

// Panel button actions.
void Pause(int);
void SingleStep(int);

// ---- The authored scene ----
// A test played from a file has its scene as authored (a document of the file) apart from the
// running world. Edit mode shows the scene's start, stopped, and edits change the scene; leaving
// it runs from the edited start. E and the panel's "Edit" button toggle it; a test built in code
// has no Edit mode (the notice says so).
void ShellToggleEditMode();
bool ShellEditing();
// True while the running row's scene has edits its file does not hold.
bool ShellSceneModified();
// The panel's "Save as..." and "Picture..." popups, for drivers: saves the running row's scene as
// `name` (relative to the scene's folder; style "decimal", "hex", or "" for the scene's own) and
// adds a picture record of picture file `name` (relative to the scene's folder) in Edit mode.
// False with the reason in *why.
bool ShellSaveSceneAs(const std::string& name, const std::string& style, std::string* why);
bool ShellAddPicture(const std::string& name, std::string* why);

// ---- The recording of the run: the timeline ----
// Every step that moved the running test's world is recorded (within a memory budget); a
// recorded step can be shown in place of the live world, which waits untouched meanwhile.
// Shows the recorded step after which the run had made `worldSteps` world steps (as
// Test::WorldSteps() counts them); false, changing nothing, when that step is not held (or in
// Edit mode, which shows the scene's start).
bool ShellSeekStep(int64_t worldSteps);
// The world steps of the recorded step shown; -1 while the live world is shown.
int64_t ShellShownStep();
// The span held, as counts of world steps; false when nothing is recorded yet.
bool ShellRecordedSpan(int64_t* first, int64_t* last);
// Back to the live world.
void ShellLeavePast();
// The recording's memory budget, as the panel's "Budget MB" sets it (1 to 4096 MB).
void ShellSetRecordingBudget(size_t megabytes);
// True while a past step is rebuilt from the run's log away from the frame ("Run from here", or
// a snapshot of a past step); the frame after it has ended takes its world.
bool ShellRebuildingPast();
// Waits for the rebuild under way to end. A driver whose runs must be the same every time (the
// headless driver) calls it after each frame.
void ShellWaitForRebuild();

// Last-built screen rectangle of a panel control, by its label (for tests that click it).
// Returns false when no control with that label was drawn.
bool ShellPanelItemRect(const char* label, float* x0, float* y0, float* x1, float* y1);

}  // namespace skyrig
