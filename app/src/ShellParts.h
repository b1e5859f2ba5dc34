#pragma once

// The state of the shell's modules that only the shell library sees: the panel's and the Body
// window's last-drawn rectangles, a panel release held back a frame, the number fields being
// typed into, and the pictures of the images drawn. It lives in the current skyrig::ShellContext,
// beside ShellState.

#include <imgui.h>

#include <map>
#include <string>

#include "NumberFields.h"
#include "PictureTextureCache.h"
#include "Shell.h"
#include "Timeline.h"

namespace skyrig {

// A screen rectangle in pixels, as ImGui laid out an item.
struct ScreenRect {
    float x0, y0, x1, y1;
};

// A release of a button the panel holds, handed to ImGui in the next frame so that a press and
// its release in the same frame still count as a click.
struct DeferredRelease {
    bool pending = false;
    int button = 0, x = 0, y = 0;
};

struct PanelState {
    // Screen rectangles of the controls drawn in the last frame, by label, for tests that click.
    std::map<std::string, ScreenRect> itemRects;
    DeferredRelease deferredRelease;
};

struct BodyWindowState {
    // Screen rectangles of the fields drawn in the last frame, by key, for tests that click.
    std::map<std::string, ScreenRect> items;
    // The Body window's rectangle in the last frame; empty when it was not shown.
    ScreenRect window{0, 0, 0, 0};
    bool windowShown = false;
    std::string refusal;
    int refusalFrames = 0;
    bool cursorKnown = false;
    int cursorX = 0, cursorY = 0;
};

struct ShellParts {
    PanelState panel;
    BodyWindowState bodyWindow;
    // The recording of the run and the past it shows.
    TimelineState timeline;
    // The text of number fields being typed into, by field. A click from one field into another
    // finishes the first in the frame the second starts, so more than one can be pending.
    std::map<ImGuiID, TypedText> pendingNumbers;
    // The pictures the running test's images share; current while the context is.
    PictureTextureCache pictures;
};

// The parts of the current context.
ShellParts& CurrentParts();

}  // namespace skyrig
