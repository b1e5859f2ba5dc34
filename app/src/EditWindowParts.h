#pragma once

// What the Edit windows' sources share: where the windows go, the rectangles they record, and a
// click on an item row.

#include <imgui.h>

#include <string>

#include "EditWindows.h"

namespace skyrig {

// The Outline and Problems windows are a column on the left edge from the top (the overlay's
// lines move right of it); the Scene window sits at the right edge under the overlay's first
// lines (the test's title, the pause notice, the Edit mode line). Between them the world's
// centre stays in sight at the default window size.
constexpr float k_editTop = 0.0f;
constexpr float k_outlineWidth = 220.0f;
constexpr float k_sceneTop = 64.0f;
constexpr float k_sceneWidth = 320.0f;

constexpr ImGuiWindowFlags k_editWindowFlags =
    ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoResize;

// Records the last item's rectangle under `key`.
inline void RememberItem(EditWindowsState& state, const std::string& key) {
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    state.items[key] = EditRect{min.x, min.y, max.x, max.y};
}

// Records the current window's rectangle under `key`.
inline void RememberWindow(EditWindowsState& state, const std::string& key) {
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    state.items[key] = EditRect{pos.x, pos.y, pos.x + size.x, pos.y + size.y};
}

// A click on an item's row: the item alone, or with Shift added to (or taken out of) the
// selection.
inline void PickItem(EditSelection& selection, const authoring::ItemRef& item,
                     EditChanges& changes) {
    if (ImGui::GetIO().KeyShift)
        selection.Toggle(item);
    else
        selection.Select(item);
    changes.selection = true;
}

// Keys of rows: "body 2", "fixture 2.0", "joint 1", "image 0", "world".
std::string ItemKey(const authoring::ItemRef& item);

}  // namespace skyrig
