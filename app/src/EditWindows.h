#pragma once

// The windows of Edit mode over the scene document: "Outline" (the document's bodies with their
// fixtures, its joints and pictures, as a tree with a filter), "Problems" (read warnings and
// strict-check findings) and "Scene" (every value of the selected item). Each is drawn by one
// function inside an ImGui frame, from the document and the selection it is given; what it
// changed comes back, so that the caller rebuilds the world after a document change.

#include <imgui.h>

#include <functional>
#include <map>
#include <string>

#include "EditSelection.h"
#include "SceneDocument.h"
#include "SceneValues.h"
#include "Shell.h"

namespace skyrig {

// What a window changed in a frame.
struct EditChanges {
    bool selection = false;
    bool document = false;

    explicit operator bool() const { return selection || document; }
    EditChanges& operator|=(const EditChanges& o) {
        selection = selection || o.selection;
        document = document || o.document;
        return *this;
    }
};

// A screen rectangle in pixels, as ImGui laid out a window or an item.
struct EditRect {
    float x0, y0, x1, y1;
};

// What the windows keep between frames.
struct EditWindowsState {
    // The document's values, parsed once per change.
    SceneValues values;
    // The Outline's filter text.
    std::string filter;
    // The last refused edit's reason, shown in red under the fields of its item (while that item
    // is the one shown) until an edit is taken.
    std::string refusal;
    authoring::ItemRef refusalItem;
    // What is being typed into the text fields (names, files), by field, while they are active.
    std::map<ImGuiID, std::string> pendingText;
    // Rectangles of the windows and of their rows and fields drawn in the last frame, by key
    // ("Outline", "outline/body 2", "outline/fixture 2.0", "problem 0", "field circle.radius",
    // "field polygon.vertices 3"), for hit tests and tests that click.
    std::map<std::string, EditRect> items;
};

// Each returns what it changed. The Outline and the Problems window select: a click selects the
// item, Shift+click adds it to (or takes it out of) the selection. The Scene window makes each
// field the user finishes one document edit; a refused edit changes nothing and shows why.
EditChanges DrawOutlineWindow(const authoring::SceneDocument& document, EditSelection& selection,
                              EditWindowsState& state);
EditChanges DrawProblemsWindow(const authoring::SceneDocument& document, EditSelection& selection,
                               EditWindowsState& state);
EditChanges DrawSceneWindow(authoring::SceneDocument& document, EditSelection& selection,
                            EditWindowsState& state);

// ---- In the shell.

// What the shell's Edit mode gives the windows: its document and selection while Edit mode is
// on (null otherwise), and what to do once the windows changed the document (rebuild the world).
struct EditWindowsSource {
    authoring::SceneDocument* document = nullptr;
    EditSelection* selection = nullptr;
    std::function<void()> documentChanged;
};

// The current shell context's source (kept in the context as a program record); the Edit mode
// sets it.
EditWindowsSource& CurrentEditWindowsSource();
// The current shell context's window state.
EditWindowsState& CurrentEditWindowsState();

// Draws the three windows from the current context's source when it has a document; true when
// they were drawn (they then take the Body window's place). Called by the panel each frame.
bool DrawEditWindows();
// Whether a window pixel is on one of them (in the last frame).
bool EditWindowsOver(int x, int y);
// The last-drawn rectangle of a window, row or field by its key (EditWindowsState::items).
bool EditWindowsItemRect(const std::string& key, float* x0, float* y0, float* x1, float* y1);

}  // namespace skyrig
