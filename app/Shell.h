#pragma once

// The application shell: window, timer-driven frame, view and projection, input routing and the
// control panel. main() is ShellStart + ShellRun; other programs (the headless driver, tests)
// drive the same frame by calling ShellStart, then SimulationLoop once per frame. Note that
// glutMainLoopEvent runs SimulationLoop itself when the window system asks for a redraw (for
// example when the window is first shown).

#include <box2d/box2d.h>

#include "Settings.h"
#include "TestEntries.h"

class Test;

// Version of the physics library the program is built with, shown in the window title.
b2Version PhysicsLibraryVersion();

// Width of the control panel docked on the window's right edge, in pixels.
constexpr int k_panelWidth = 220;

// Counts the tests, clamps the start index, initialises freeglut, opens the 1024 x 768 window
// titled with the physics library's version, creates the test, registers the callbacks and sets
// up the panel. Prints a message and ends the process with a failure status when the table of
// tests is empty.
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
void Timer(int);
// Records the window size and re-applies the viewport and projection of the view.
void Resize(int w, int h);
// Recreates the running test from its table row; view centre and zoom stay.
void Restart(int);
// Leaves the event loop and ends the process with the given status.
void Exit(int code);
// Window pixel (origin top left) to world point, through the current view.
b2Vec2 ScreenToWorld(int x, int y);

// Input callbacks. Each event reaches the panel first. A driver calling them directly should
// follow a Keyboard with its KeyboardUp, or the panel keeps the key held; and, outside
// freeglut's callbacks, supply the modifier keys with ShellSetModifiersSource.
void Keyboard(unsigned char key, int x, int y);
void KeyboardSpecial(int key, int x, int y);
void KeyboardUp(unsigned char key, int x, int y);
void Mouse(int button, int state, int x, int y);
void MouseMotion(int x, int y);
void MouseWheel(int wheel, int direction, int x, int y);

// Panel button actions.
void Pause(int);
void SingleStep(int);

Test* ShellTest();
Settings& ShellSettings();
float ShellViewZoom();

// ---- Seams for drivers and tests ----

// Table the shell runs; defaults to g_testEntries. Set before ShellStart.
void ShellSetTestTable(const TestEntry* entries);
// Index of the test to start with (clamped by ShellStart).
void ShellSetStartIndex(int index);
// Source of the modifier keys (GLUT_ACTIVE_SHIFT, ...) the shell and the panel read instead of
// glutGetModifiers(), which only answers inside freeglut's input callbacks. nullptr restores
// glutGetModifiers().
void ShellSetModifiersSource(int (*source)());
// Modifier keys as the shell sees them.
int ShellModifiers();

void ShellSetViewZoom(float zoom);
float& ShellSettingsHz();
int& ShellTestSelection();
int ShellTestIndex();
int ShellTestCount();
int ShellWindowWidth();
int ShellWindowHeight();
// Drawing viewport beside the panel.
void ShellViewport(int* tx, int* ty, int* tw, int* th);
// Last-built screen rectangle of a panel control, by its label (for tests that click it).
// Returns false when no control with that label was drawn.
bool ShellPanelItemRect(const char* label, float* x0, float* y0, float* x1, float* y1);
