#pragma once

// State of the application shell, shared by its modules (frame and view, input, panel) and
// private to them.

#include <box2d/box2d.h>

#include "Settings.h"
#include "Shell.h"
#include "TestEntries.h"

class Test;

struct ShellState {
    int width = 1024;
    int height = 768;
    float viewZoom = 1.0f;
    int testCount = 0;
    int testIndex = 0;
    int testSelection = 0;
    int mainWindow = 0;
    const TestEntry* table = g_testEntries;
    const TestEntry* entry = nullptr;
    Test* test = nullptr;
    Settings settings;
    int tx = 0, ty = 0, tw = 1024 - k_panelWidth, th = 768;
    bool rMouseDown = false;
    b2Vec2 lastp{0.0f, 0.0f};
    // Buttons whose press the panel took; their release and drags go to the panel too.
    int panelButtons = 0;
    int (*modifiersSource)() = nullptr;
};

ShellState& Shell();

// Replaces the running test with a new one from row `index` of the table.
void ShellCreateTest(int index);

// Panel (Dear ImGui) set-up, per-frame drawing and event routing.
void PanelInit();
void PanelDraw();
void PanelShutdown();
bool PanelClaimsKeyboard();
bool PanelOver(int x, int y);
// A press and its release that arrive between two frames would cancel out before the panel sees
// the press; the release is then held back until the panel has had a frame.
void PanelDeferReleaseIfUnseen(int button, int x, int y);

// Callbacks only the panel needs: special-key release and motion with no button held.
void KeyboardSpecialUp(int key, int x, int y);
void MousePassiveMotion(int x, int y);
