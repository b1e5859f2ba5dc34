/*
 * Draws one or two number text fields as one ImGui group and keeps what is typed between frames in
 * the current shell context's pending map, keyed by the group's id. Each frame starts from the
 * shown texts, or from the pending entry if there is one. The entry is taken out and put back only
 * while the group stays active, so leaving the fields drops it. The typed text is handed back once
 * the group is deactivated after an edit.
 */
#include "NumberFields.h"

#include <imgui.h>

#include <cstdio>
#include <map>

#include "ShellParts.h"

namespace {

std::map<ImGuiID, TypedText>& Pending() {
    return skyrig::CurrentParts().pendingNumbers;
}

}  // namespace

bool NumberTexts(const char* id, const std::string* shown, int count, float width, TypedText* out) {
    ImGui::PushID(id);
    const ImGuiID key = ImGui::GetID("##number");
    TypedText now;
    for (int i = 0; i < count; ++i) now.text[i] = shown[i];
    const auto pending = Pending().find(key);
    if (pending != Pending().end()) {
        now = pending->second;
        Pending().erase(pending);
    }
    const float spacing = ImGui::GetStyle().ItemInnerSpacing.x;
    // The fields share the width less the gaps between them: width 200, spacing 4 and count 2 give
    // (200 - 4) / 2 = 98 pixels each.
    const float each = (width - spacing * float(count - 1)) / float(count);
    ImGui::BeginGroup();
    for (int i = 0; i < count; ++i) {
        if (i > 0) ImGui::SameLine(0.0f, spacing);
        char buffer[64];
        snprintf(buffer, sizeof buffer, "%s", now.text[i].c_str());
        ImGui::PushID(i);
        ImGui::SetNextItemWidth(each);
        // Every character typed shows: what is no number is refused as a whole, not filtered.
        if (ImGui::InputText("##number", buffer, sizeof buffer, ImGuiInputTextFlags_AutoSelectAll))
            now.typed[i] = true;
        ImGui::PopID();
        now.text[i] = buffer;
    }
    ImGui::EndGroup();
    ImGui::PopID();
    // After EndGroup the last item is the whole group, so this holds while any one of its fields
    // is active.
    if (ImGui::IsItemActive()) Pending()[key] = now;
    if (!ImGui::IsItemDeactivatedAfterEdit()) return false;
    *out = now;
    return true;
}
