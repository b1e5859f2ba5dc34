#pragma once

// What the shell's modules (frame and view, input, panel) share and no one else calls.

#include "Shell.h"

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
