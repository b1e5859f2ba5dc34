// The panel's Edit section: the "Edit" button of a test played from a file and, in Edit mode, the
// buttons of the author's steps and the popups that ask for a file name (Save as, Add picture);
// and the question asked when the file changed on disk under unsaved edits.
#include <imgui.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "SceneEdit.h"
#include "ShellModules.h"
#include "ShellParts.h"
#include "Test.h"

namespace skyrig {

namespace {

constexpr const char* k_reloadPopup = "Scene file changed";
constexpr const char* k_saveAsPopup = "Save scene as";
constexpr const char* k_addPicturePopup = "Add picture";

// What the file popups hold while open: the name typed, the style chosen, the last refusal.
struct FilePopups {
    char name[1024] = {};
    int hex = 0;
    std::string refusal;
};

FilePopups& Popups() {
    return ProgramRecord<FilePopups>();
}

void StartPopup(const char* popup, const std::string& name) {
    FilePopups& p = Popups();
    snprintf(p.name, sizeof p.name, "%s", name.c_str());
    p.refusal.clear();
    ImGui::OpenPopup(popup);
}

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

// The name field, focused when the popup opens; Enter gives it.
bool NameField(const char* label) {
    if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
    ImGui::SetNextItemWidth(260.0f);
    const bool entered =
        ImGui::InputText(label, Popups().name, sizeof Popups().name,
                         ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_AutoSelectAll);
    Record(label);
    return entered;
}

// The refusal in red, and the buttons; true when the popup is to do its work.
bool RefusalAndButtons(const char* doIt) {
    FilePopups& p = Popups();
    if (!p.refusal.empty())
        ImGui::TextColored(ImVec4(1.0f, 0.4f, 0.4f, 1.0f), "%s", p.refusal.c_str());
    const bool pressed = ImGui::Button(doIt);
    Record(doIt);
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) ImGui::CloseCurrentPopup();
    Record("Cancel");
    return pressed;
}

void SaveAsPopup() {
    if (!ImGui::BeginPopup(k_saveAsPopup)) return;
    FilePopups& p = Popups();
    ImGui::TextUnformatted("File name (from the scene's folder):");
    bool go = NameField("##save as name");
    ImGui::RadioButton("Decimal", &p.hex, 0);
    Record("Decimal");
    ImGui::SameLine();
    ImGui::RadioButton("Hexadecimal", &p.hex, 1);
    Record("Hexadecimal");
    go = RefusalAndButtons("Save as") || go;
    if (go) {
        const auto style = p.hex ? authoring::NumberStyle::Hex : authoring::NumberStyle::Decimal;
        if (EditSaveSceneAs(p.name, style, &p.refusal)) ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

void AddPicturePopup() {
    if (!ImGui::BeginPopup(k_addPicturePopup)) return;
    FilePopups& p = Popups();
    ImGui::TextUnformatted("Picture file, PNG, JPEG or BMP (from the scene's folder):");
    bool go = NameField("##picture name");
    ImGui::TextUnformatted(SceneEdit().selection.Bodies().empty()
                               ? "Fixed in the world at the cursor"
                               : "On the selected body, at its origin");
    go = RefusalAndButtons("Add") || go;
    if (go && EditAddPicture(p.name, &p.refusal)) ImGui::CloseCurrentPopup();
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
    // Rows of three fit the panel's width with a narrower gap and, tighter in height, they all fit
    // the panel at the default window size.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4.0f, 2.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, 2.0f));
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
    if (RowButton("Save as...", "Save As", 0, 2)) {
        const authoring::SceneDocument* document = LoadedRowDocument();
        StartPopup(k_saveAsPopup,
                   document ? std::filesystem::path(document->Path()).filename().string() : "");
        Popups().hex = document && document->Style() == authoring::NumberStyle::Hex;
    }
    if (RowButton("Picture...", "Add Picture", 1, 2)) StartPopup(k_addPicturePopup, "");
    ImGui::PopStyleVar(2);
    SaveAsPopup();
    AddPicturePopup();
}

}  // namespace skyrig
