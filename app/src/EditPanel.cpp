// The panel's Edit section: the "Edit" button of a test played from a file and, in Edit mode, the
// buttons of the author's steps; and the question asked when the file changed on disk under
// unsaved edits.
#include <imgui.h>

#include "SceneEdit.h"
#include "ShellModules.h"
#include "ShellParts.h"
#include "Test.h"

namespace skyrig {

namespace {

constexpr const char* k_reloadPopup = "Scene file changed";

void Record(const char* label) {
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    CurrentParts().panel.itemRects[label] = ScreenRect{min.x, min.y, max.x, max.y};
}

// Button `column` of a row of `columns` equal buttons, recorded under `label`.
bool RowButton(const char* shown, const char* label, int column, int columns) {
    const ImGuiStyle& style = ImGui::GetStyle();
    if (column > 0) ImGui::SameLine();
    const float full = ImGui::GetWindowContentRegionMax().x - ImGui::GetWindowContentRegionMin().x;
    const float width = (full - style.ItemSpacing.x * float(columns - 1)) / float(columns);
    const bool pressed = ImGui::Button(shown, ImVec2(width, 0.0f));
    Record(label);
    return pressed;
}

void ReloadQuestion() {
    SceneEditState& edit = SceneEdit();
    bool& shown = edit.reloadPopupOpen;
    if (edit.askReload && !shown) {
        ImGui::OpenPopup(k_reloadPopup);
        shown = true;
    }
    if (!shown) return;
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.4f, io.DisplaySize.y * 0.4f),
                            ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    if (!ImGui::BeginPopup(k_reloadPopup)) {
        // Closed from outside (a click elsewhere, ESC): the edits stay.
        shown = false;
        if (edit.askReload) KeepEditsOverFile();
        return;
    }
    ImGui::TextUnformatted("The scene file changed on disk.");
    ImGui::TextUnformatted("Read it, losing the unsaved edits?");
    if (ImGui::Button("Reload (lose edits)")) {
        ReloadOverEdits();
        ImGui::CloseCurrentPopup();
        shown = false;
    }
    Record("Reload (lose edits)");
    ImGui::SameLine();
    if (ImGui::Button("Keep my edits")) {
        KeepEditsOverFile();
        ImGui::CloseCurrentPopup();
        shown = false;
    }
    Record("Keep my edits");
    ImGui::EndPopup();
}

}  // namespace

void PanelEditSection() {
    const Test* test = Shell().test;
    ReloadQuestion();
    if (!test || test->SceneFile().empty()) return;
    ImGui::Separator();
    const bool editing = SceneEdit().editing;
    if (RowButton(editing ? "Run from the edited start" : "Edit", "Edit", 0, 1))
        ShellToggleEditMode();
    if (!editing) return;
    // Rows of three fit the panel's width with a narrower gap.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4.0f, ImGui::GetStyle().ItemSpacing.y));
    if (RowButton("Box", "Add Box", 0, 3)) EditAddBox();
    if (RowButton("Circle", "Add Circle", 1, 3)) EditAddCircle();
    if (RowButton("Edge", "Add Edge", 2, 3)) EditAddEdge();
    // Joins of the two selected bodies.
    if (RowButton("Revolute", "Join Revolute", 0, 3)) EditJoinRevolute();
    if (RowButton("Weld", "Join Weld", 1, 3)) EditJoinWeld();
    if (RowButton("Distance", "Join Distance", 2, 3)) EditJoinDistance();
    if (RowButton("Duplicate", "Duplicate", 0, 2)) EditDuplicate();
    if (RowButton("Delete", "Delete", 1, 2)) EditDelete();
    if (RowButton("Undo", "Undo", 0, 3)) EditUndo();
    if (RowButton("Redo", "Redo", 1, 3)) EditRedo();
    if (RowButton("Save", "Save Scene", 2, 3)) SaveScene();
    ImGui::PopStyleVar();
}

}  // namespace skyrig
