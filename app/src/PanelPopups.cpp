// Open lists and popups of the panel: ESC closes them before it may quit the program.
#include <imgui.h>
#include <imgui_internal.h>

#include "ShellModules.h"

namespace skyrig {

bool PanelPopupOpen() {
    return ImGui::GetCurrentContext() != nullptr &&
           ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
}

void PanelClosePopups() {
    if (ImGui::GetCurrentContext() != nullptr) ImGui::ClosePopupsExceptModals();
}

}  // namespace skyrig
