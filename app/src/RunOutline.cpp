// The run's outline: the bodies of the running world in file order, to be picked by name where
// they are hard to click (edges, bodies under others, a body at a past step that has gone from
// there). In the past it says which were not in the world at the step shown, and a pick shows
// the body in the Body window as it was then.
#include <imgui.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "EditWindowParts.h"
#include "SceneEdit.h"
#include "ShellModules.h"
#include "ShellParts.h"
#include "Test.h"
#include "Timeline.h"

namespace skyrig {

bool RunOutlineShown() {
    const ShellState& s = Shell();
    return Timeline().outlineShown && s.test && !ShellEditing();
}

namespace {

int IndexIn(const std::vector<b2Body*>& bodies, const b2Body* body) {
    const auto found = std::find(bodies.begin(), bodies.end(), body);
    return found == bodies.end() ? -1 : int(found - bodies.begin());
}

// How many bodies of the world carry each name.
std::map<std::string, int> NameCounts(Test& test, const std::vector<b2Body*>& bodies) {
    std::map<std::string, int> counts;
    for (b2Body* body : bodies) ++counts[test.BodyName(body)];
    return counts;
}

// "crate", or with its place when unnamed or not the only one so named: "body 3",
// "brick (body 6)".
std::string Label(Test& test, const b2Body* body, int index,
                  const std::map<std::string, int>& counts) {
    const std::string name = test.BodyName(const_cast<b2Body*>(body));
    const std::string place = "body " + std::to_string(index);
    std::string label = name.empty() ? place : name;
    const auto named = counts.find(name);
    if (!name.empty() && named != counts.end() && named->second > 1) label += " (" + place + ")";
    if (TimelineShowingPast() && !TimelineShownBody(body))
        label += " (not in the world at this step)";
    return label;
}

}  // namespace

int RunOutlineIndex(Test& test, const b2Body* body) {
    return IndexIn(BodiesInFileOrder(test.World()), body);
}

std::string RunOutlineLabel(Test& test, const b2Body* body) {
    const std::vector<b2Body*> bodies = BodiesInFileOrder(test.World());
    return Label(test, body, IndexIn(bodies, body), NameCounts(test, bodies));
}

void DrawRunOutline() {
    TimelineState& t = Timeline();
    t.outline.shown = false;
    if (!RunOutlineShown()) return;
    Test& test = *Shell().test;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(0.0f, k_editTop));
    ImGui::SetNextWindowSize(ImVec2(k_outlineWidth, std::max(120.0f, display.y * 0.6f)));
    ImGui::Begin("Outline##run", nullptr, k_editWindowFlags);
    const std::vector<b2Body*> bodies = BodiesInFileOrder(test.World());
    const std::map<std::string, int> counts = NameCounts(test, bodies);
    ImGui::Text("Bodies (%d)", int(bodies.size()));
    ImGui::BeginChild("bodies");
    // Only the rows in sight are laid out: a world may hold thousands of bodies.
    ImGuiListClipper clipper;
    clipper.Begin(int(bodies.size()));
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            b2Body* body = bodies[size_t(i)];
            const std::string label = Label(test, body, i, counts) + "##" + std::to_string(i);
            if (ImGui::Selectable(label.c_str(), test.Selected() == body)) test.Select(body);
            const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
            CurrentParts().panel.itemRects["run outline/body " + std::to_string(i)] =
                ScreenRect{min.x, min.y, max.x, max.y};
        }
    }
    ImGui::EndChild();
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    t.outline.x0 = pos.x;
    t.outline.y0 = pos.y;
    t.outline.x1 = pos.x + size.x;
    t.outline.y1 = pos.y + size.y;
    t.outline.shown = true;
    ImGui::End();
}

}  // namespace skyrig
