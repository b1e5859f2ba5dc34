// The timeline bar along the bottom of the world view: play backward, stop and play forward at
// the speed chosen, the recorded span as a slider that shows any step at once, and the way back
// to the live world.
#include <imgui.h>

#include <cstdio>
#include <string>

#include "ShellModules.h"
#include "ShellParts.h"
#include "Timeline.h"
#include "TimelineBranch.h"

namespace skyrig {

namespace {

constexpr float k_speedWidth = 58.0f;
constexpr float k_energyHeight = 34.0f;

void RecordBarItem(const char* label) {
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    CurrentParts().panel.itemRects[label] = ScreenRect{min.x, min.y, max.x, max.y};
}

// Plays the recording the given way from the step shown (from the newest when live).
void Play(int direction) {
    TimelineState& t = Timeline();
    if (!t.inPast) {
        if (direction > 0) return;
        TimelineSeek(t.ring.Size() >= 2 ? t.ring.Size() - 2 : 0);
        if (!t.inPast) return;
    }
    t.playing = direction;
    t.position = double(t.shown);
}

bool SpeedName(void*, int index, const char** name) {
    static const char* const names[] = {"0.25x", "0.5x", "1x", "2x", "4x"};
    *name = names[index];
    return true;
}

// The rectangle of the ImGui window being drawn.
TimelineState::WindowRect CurrentWindowRect() {
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    TimelineState::WindowRect rect;
    rect.x0 = pos.x;
    rect.y0 = pos.y;
    rect.x1 = pos.x + size.x;
    rect.y1 = pos.y + size.y;
    rect.shown = true;
    return rect;
}

}  // namespace

void DrawTimelineBar() {
    ShellState& s = Shell();
    TimelineState& t = Timeline();
    t.bar.shown = false;
    t.plot.shown = false;
    if (ShellEditing() || t.ring.Empty()) return;

    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 padding(4.0f, 2.0f);
    const float height = ImGui::GetFrameHeight() + 2.0f * padding.y;
    ImGui::SetNextWindowPos(ImVec2(float(s.tx), float(s.th) - height));
    ImGui::SetNextWindowSize(ImVec2(float(s.tw), height));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, padding);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar |
                                   ImGuiWindowFlags_NoScrollWithMouse;
    ImGui::Begin("Timeline", nullptr, flags);

    if (ImGui::Button("<")) Play(-1);
    RecordBarItem("Play backward");
    ImGui::SameLine(0.0f, style.ItemInnerSpacing.x);
    if (ImGui::Button("||")) t.playing = 0;
    RecordBarItem("Stop playing");
    ImGui::SameLine(0.0f, style.ItemInnerSpacing.x);
    if (ImGui::Button(">")) Play(1);
    RecordBarItem("Play forward");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(k_speedWidth);
    ImGui::Combo("##speed", &t.speedIndex, SpeedName, nullptr, int(std::size(k_timelineSpeeds)));
    RecordBarItem("Speed");
    ImGui::SameLine();
    ImGui::Checkbox("Outline", &t.outlineShown);
    RecordBarItem("Outline");
    ImGui::SameLine();

    const float runWidth = ImGui::CalcTextSize("Run from here").x + 2.0f * style.FramePadding.x;
    const float liveWidth = ImGui::CalcTextSize("Live").x + 2.0f * style.FramePadding.x;
    const float rest = runWidth + liveWidth + 2.0f * style.ItemSpacing.x;
    const int last = int(t.ring.Size()) - 1;
    int index = t.inPast ? int(t.shown) : last;
    char label[96];
    if (TimelineBranching()) {
        // The past stays shown while its step is rebuilt.
        snprintf(label, sizeof label, "rebuilding step %lld: %.0f %%",
                 static_cast<long long>(t.ring.StepAt(size_t(index)).worldSteps),
                 double(100.0f * TimelineBranchProgress()));
        ImGui::ProgressBar(TimelineBranchProgress(),
                           ImVec2(ImGui::GetContentRegionAvail().x - rest, 0.0f), label);
        RecordBarItem("Progress");
        ImGui::SameLine();
        if (ImGui::Button("Cancel", ImVec2(runWidth, 0.0f))) TimelineCancelBranch();
        RecordBarItem("Cancel");
    } else {
        snprintf(label, sizeof label, "step %lld of %lld%s",
                 static_cast<long long>(t.ring.StepAt(size_t(index)).worldSteps),
                 static_cast<long long>(t.ring.Newest().worldSteps), t.inPast ? "" : " (live)");
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - rest);
        if (ImGui::SliderInt("##timeline", &index, 0, last, label, ImGuiSliderFlags_AlwaysClamp)) {
            t.playing = 0;
            TimelineSeek(size_t(index));
        }
        RecordBarItem("Timeline");
        ImGui::SameLine();
        ImGui::BeginDisabled(!t.inPast);
        if (ImGui::Button("Run from here")) TimelineRunFromHere();
        ImGui::EndDisabled();
        RecordBarItem("Run from here");
    }
    ImGui::SameLine();
    ImGui::BeginDisabled(!t.inPast);
    if (ImGui::Button("Live")) TimelineLeavePast();
    ImGui::EndDisabled();
    RecordBarItem("Live");

    t.bar = CurrentWindowRect();
    ImGui::End();

    // In the past or paused, the world's kinetic energy over the span, just over the bar: a spike
    // can be seen and clicked when the author stops the run. Running, the world stays uncovered.
    if (t.inPast || s.settings.pause) {
        ImGui::SetNextWindowPos(ImVec2(float(s.tx), t.bar.y0 - k_energyHeight));
        ImGui::SetNextWindowSize(ImVec2(float(s.tw) * 0.5f, k_energyHeight));
        ImGui::Begin("Energy", nullptr, flags);
        DrawEnergyPlot();
        t.plot = CurrentWindowRect();
        ImGui::End();
    }
    ImGui::PopStyleVar(2);
}

}  // namespace skyrig
