// The "Outline" window: every item of the scene document as a tree (the world; the bodies, each
// with its fixtures; the joints; the pictures) with a filter, so that items hard to click in the
// world (edges, chains, bodies under others or without fixtures) can be selected.
#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "EditWindowParts.h"

namespace skyrig {

using authoring::ItemKind;
using authoring::ItemRef;

namespace {

// Lowers each byte by itself, so only single-byte letters change case.
std::string Lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Whether the item's label, name, file or type holds the filter (case aside).
bool Matches(const SceneValues& values, const ItemRef& item, const std::string& filter) {
    // The caller passes the filter already lowered, so only the item's words are lowered here.
    if (filter.empty()) return true;
    std::string words = values.Label(item) + "\n" + values.String(item, "name");
    if (item.kind == ItemKind::Image) words += "\n" + values.String(item, "file");
    return Lower(words).find(filter) != std::string::npos;
}

// One row of the tree; a leaf unless `children`. True when the node is open.
bool Row(const ItemRef& item, const std::string& label, bool children, EditSelection& selection,
         EditWindowsState& state, EditChanges& changes) {
    // Leaves push nothing onto the tree, which is why only nodes with children are popped by the
    // caller.
    ImGuiTreeNodeFlags flags =
        ImGuiTreeNodeFlags_SpanAvailWidth | ImGuiTreeNodeFlags_OpenOnArrow |
        ImGuiTreeNodeFlags_DefaultOpen |
        (children ? 0 : ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen);
    if (selection.Contains(item)) flags |= ImGuiTreeNodeFlags_Selected;
    const std::string key = ItemKey(item);
    const bool open = ImGui::TreeNodeEx(key.c_str(), flags, "%s", label.c_str());
    // A click on the open arrow only toggles the node; any other click selects the item.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) PickItem(selection, item, changes);
    RememberItem(state, "outline/" + key);
    // True only when a tree level was pushed, so the caller's TreePop matches it.
    return open && children;
}

}  // namespace

// The keys serve as ImGui ids and, prefixed with "outline/", as the remembered row keys: body 2's
// first fixture is "fixture 2.0".
std::string ItemKey(const ItemRef& item) {
    switch (item.kind) {
        case ItemKind::World:
            return "world";
        case ItemKind::Body:
            return "body " + std::to_string(item.index);
        case ItemKind::Fixture:
            return "fixture " + std::to_string(item.index) + "." + std::to_string(item.sub);
        case ItemKind::Joint:
            return "joint " + std::to_string(item.index);
        case ItemKind::Image:
            return "image " + std::to_string(item.index);
    }
    return "";
}

EditChanges DrawOutlineWindow(const authoring::SceneDocument& document, EditSelection& selection,
                              EditWindowsState& state) {
    EditChanges changes;
    SceneValues& values = state.values;
    values.Refresh(document);
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // The Outline takes 60% of the height below k_editTop, never under 120 pixels: a display 800
    // tall with k_editTop at 20 gives 468.
    const float height = std::max(120.0f, (display.y - k_editTop) * 0.6f);
    ImGui::SetNextWindowPos(ImVec2(0.0f, k_editTop));
    ImGui::SetNextWindowSize(ImVec2(k_outlineWidth, height));
    ImGui::Begin("Outline", nullptr, k_editWindowFlags);
    RememberWindow(state, "Outline");

    char buffer[128];
    // The filter goes through a 128-byte buffer, so it holds at most 127 characters.
    snprintf(buffer, sizeof buffer, "%s", state.filter.c_str());
    ImGui::SetNextItemWidth(-1.0f);
    ImGui::InputTextWithHint("##filter", "filter", buffer, sizeof buffer);
    RememberItem(state, "outline/filter");
    state.filter = buffer;
    const std::string filter = Lower(state.filter);
    // While filtering, every node that holds a match is open.
    const bool filtering = !filter.empty();

    ImGui::BeginChild("tree");
    // The World row shows only without a filter, since it is never matched.
    if (!filtering) Row(ItemRef::World(), "World", false, selection, state, changes);

    const int bodies = document.BodyCount();
    // Once opens each section the first time only, leaving it to the user; while filtering, Always
    // keeps it open every frame.
    ImGui::SetNextItemOpen(true, filtering ? ImGuiCond_Always : ImGuiCond_Once);
    if (ImGui::TreeNode("bodies", "Bodies (%d)", bodies)) {
        for (int b = 0; b < bodies; ++b) {
            const ItemRef body = ItemRef::Body(b);
            const int fixtures = document.FixtureCount(b);
            const bool bodyMatches = Matches(values, body, filter);
            bool anyFixture = false;
            // The search stops at the first matching fixture.
            for (int f = 0; f < fixtures && !anyFixture; ++f)
                anyFixture = Matches(values, ItemRef::Fixture(b, f), filter);
            // A body shows when it or any of its fixtures matches.
            if (!bodyMatches && !anyFixture) continue;
            if (filtering) ImGui::SetNextItemOpen(true);
            // A closed body, or one without fixtures, shows no rows under it and needs no pop.
            if (!Row(body, values.Label(body), fixtures > 0, selection, state, changes)) continue;
            for (int f = 0; f < fixtures; ++f) {
                const ItemRef fixture = ItemRef::Fixture(b, f);
                // A matching body shows every fixture; otherwise only the fixtures that match
                // show.
                if (bodyMatches || Matches(values, fixture, filter))
                    Row(fixture, values.Label(fixture), false, selection, state, changes);
            }
            ImGui::TreePop();
        }
        ImGui::TreePop();
    }

    ImGui::SetNextItemOpen(true, filtering ? ImGuiCond_Always : ImGuiCond_Once);
    if (ImGui::TreeNode("joints", "Joints (%d)", document.JointCount())) {
        for (int j = 0; j < document.JointCount(); ++j) {
            const ItemRef joint = ItemRef::Joint(j);
            if (Matches(values, joint, filter))
                Row(joint, values.Label(joint), false, selection, state, changes);
        }
        ImGui::TreePop();
    }

    ImGui::SetNextItemOpen(true, filtering ? ImGuiCond_Always : ImGuiCond_Once);
    if (ImGui::TreeNode("images", "Pictures (%d)", document.ImageCount())) {
        for (int i = 0; i < document.ImageCount(); ++i) {
            const ItemRef image = ItemRef::Image(i);
            if (Matches(values, image, filter))
                Row(image, values.Label(image), false, selection, state, changes);
        }
        ImGui::TreePop();
    }
    ImGui::EndChild();
    ImGui::End();
    return changes;
}

}  // namespace skyrig
