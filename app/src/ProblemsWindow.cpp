// The "Problems" window: the scene document's read warnings (entries the reader skipped or
// corrected) and the strict check's findings, one row each; a click selects the row's item.
#include <imgui.h>

#include <algorithm>

#include "EditWindowParts.h"

namespace skyrig {

EditChanges DrawProblemsWindow(const authoring::SceneDocument& document, EditSelection& selection,
                               EditWindowsState& state) {
    EditChanges changes;
    const std::vector<authoring::Problem>& problems = state.values.Problems(document);
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float outlineHeight = std::max(120.0f, (display.y - k_editTop) * 0.6f);
    const float top = k_editTop + outlineHeight;
    ImGui::SetNextWindowPos(ImVec2(0.0f, top));
    ImGui::SetNextWindowSize(ImVec2(k_outlineWidth, std::max(80.0f, display.y - top)));
    char title[64];
    // The count is part of the title; "###" keeps the window's identity as it changes.
    snprintf(title, sizeof title, "Problems (%d)###Problems", int(problems.size()));
    ImGui::Begin(title, nullptr, k_editWindowFlags | ImGuiWindowFlags_HorizontalScrollbar);
    RememberWindow(state, "Problems");
    if (problems.empty()) ImGui::TextDisabled("No problems");
    for (size_t i = 0; i < problems.size(); ++i) {
        const authoring::Problem& problem = problems[i];
        ImGui::PushID(int(i));
        // Skipped entries are not in the world: they are told apart from what is only doubtful.
        ImGui::PushStyleColor(ImGuiCol_Text, problem.skipped ? ImVec4(1.0f, 0.55f, 0.4f, 1.0f)
                                                             : ImVec4(1.0f, 0.85f, 0.45f, 1.0f));
        const bool selected = !selection.Empty() && selection.Primary() == problem.item &&
                              !(problem.item == authoring::ItemRef::World());
        if (ImGui::Selectable(problem.message.c_str(), selected))
            PickItem(selection, problem.item, changes);
        ImGui::PopStyleColor();
        // A long line runs past the window: the whole of it shows under the cursor.
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", problem.message.c_str());
        RememberItem(state, "problem " + std::to_string(i));
        ImGui::PopID();
    }
    ImGui::End();
    return changes;
}

}  // namespace skyrig
