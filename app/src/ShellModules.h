#pragma once

// What the shell's modules (frame and view, input, panel) share and no one else calls.

#include "Command.h"
#include "Shell.h"

namespace skyrig {

// Replaces the running test with a new one from row `index` of the table, and titles the window
// after it.
void ShellCreateTest(int index);

// Hands `command` to the running test with the shell's settings (Test::Submit) and makes the test
// anew when it asked for a restart. Empty when it was applied, else why it was refused (also when
// there is no test).
std::string ShellSubmit(const Command& command);

// "Skyrig — " and the row's scene file name (without its folder), or the row's name for a test
// built in code; shown as the title of the current window (WindowTitle.cpp).
std::string ShellWindowTitle(const TestEntry& entry);
void ShellShowWindowTitle(const std::string& title);

// Panel (Dear ImGui) set-up, per-frame drawing and event routing.
void PanelInit();
void PanelDraw();
void PanelShutdown();
bool PanelClaimsKeyboard();
// True while a text field of the panel or the Body window is being typed into.
bool PanelEditingText();
bool PanelOver(int x, int y);
// True while a list or popup of the panel is open; PanelClosePopups closes every one.
bool PanelPopupOpen();
void PanelClosePopups();
// A press and its release that arrive between two frames would cancel out before the panel sees
// the press; the release is then held back until the panel has had a frame.
void PanelDeferReleaseIfUnseen(int button, int x, int y);

// Lower and upper corners of the world rectangle the drawing area shows.
void ShellViewBounds(b2Vec2* lower, b2Vec2* upper);

// While it lives, drawing is in pixels of the drawing area: origin top left, y down.
class AreaPixelProjection {
public:
    AreaPixelProjection();
    ~AreaPixelProjection();
    AreaPixelProjection(const AreaPixelProjection&) = delete;
    AreaPixelProjection& operator=(const AreaPixelProjection&) = delete;
};

// Moves the view's centre a step toward the running test's tracked point while it follows it.
void FollowTrackedPoint();
// Guides back to what left the view: an arrow at the edge of the drawing area pointing to the
// tracked point when that is out of view, and a hint when no body is in view at all.
void DrawViewGuides();
// The Body window (BodyWindow.cpp): the "Body" window beside the panel while a body is selected,
// the panel's "World" section, whether a window pixel is on the Body window, the cursor's last
// window pixel (for the world point under it), and the last-drawn rectangle of a Body window
// field by its key ("Friction" of fixture 0 is "Fixture 0/Friction").
void DrawBodyWindow();
void PanelWorldSection();
bool BodyWindowOver(int x, int y);
void BodyWindowCursorAt(int x, int y);
bool BodyWindowItemRect(const char* key, float* x0, float* y0, float* x1, float* y1);
// The help box (F1) over the world: the shell's keys and mouse actions and the running test's own.
void DrawHelpOverlay();

}  // namespace skyrig
