// Finding the moment: the selected body's speed, angular speed and height, and the world's
// kinetic energy, over the recorded span as small plots with the step shown marked; a click on a
// plot shows that step. And the Body window's read-only fields of a past step.
#include <imgui.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "ShellModules.h"
#include "ShellParts.h"
#include "Test.h"
#include "Timeline.h"

namespace skyrig {

namespace {

// A plot shows at most this many steps, spread evenly over the span held.
constexpr size_t k_plotPoints = 240;
constexpr float k_plotHeight = 28.0f;

// The held step each point of a plot stands for.
std::vector<size_t> PlotSteps(const StepRing& ring) {
    std::vector<size_t> steps;
    const size_t held = ring.Size();
    const size_t points = std::min(held, k_plotPoints);
    for (size_t i = 0; i < points; ++i)
        steps.push_back(points == 1 ? 0 : i * (held - 1) / (points - 1));
    return steps;
}

// The record of body `id` in `step`, looked for first at `*hint` (its place in the step before).
const RecordedBody* Find(const StepRing& ring, const RecordedStep& step, uint32_t id,
                         uint32_t* hint) {
    if (*hint < step.bodyCount && ring.BodyOf(step, *hint).id == id)
        return &ring.BodyOf(step, *hint);
    for (uint32_t i = 0; i < step.bodyCount; ++i)
        if (ring.BodyOf(step, i).id == id) {
            *hint = i;
            return &ring.BodyOf(step, i);
        }
    return nullptr;
}

// A plot of `values` (one a point of `steps`) with the step shown marked; a click shows the step
// under the pointer. `key` names its rectangle for tests.
void Plot(const char* key, const char* label, const std::vector<float>& values,
          const std::vector<size_t>& steps) {
    if (values.empty()) return;
    char overlay[64];
    snprintf(overlay, sizeof overlay, "%s %.4g", label, double(values.back()));
    const TimelineState& t = Timeline();
    const RecordedStep* shown = TimelineShownStep();
    size_t at = values.size() - 1;
    if (shown) {
        for (size_t i = 0; i < steps.size(); ++i)
            if (steps[i] <= t.shown) at = i;
        snprintf(overlay, sizeof overlay, "%s %.4g", label, double(values[at]));
    }
    ImGui::PlotLines(key, values.data(), int(values.size()), 0, overlay, FLT_MAX, FLT_MAX,
                     ImVec2(ImGui::GetContentRegionAvail().x, k_plotHeight));
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    CurrentParts().panel.itemRects[key] = ScreenRect{min.x, min.y, max.x, max.y};
    const float width = max.x - min.x;
    if (ImGui::IsItemClicked() && width > 0.0f && !steps.empty()) {
        const float u = (ImGui::GetIO().MousePos.x - min.x) / width;
        const size_t point = size_t(b2Clamp(u, 0.0f, 1.0f) * float(steps.size() - 1) + 0.5f);
        TimelineSeek(steps[point]);
    }
    if (shown && steps.size() > 1) {
        const float x = min.x + width * float(at) / float(steps.size() - 1);
        ImGui::GetWindowDrawList()->AddLine(ImVec2(x, min.y), ImVec2(x, max.y),
                                            IM_COL32(255, 220, 60, 255), 1.5f);
    }
}

}  // namespace

void DrawBodyPlots(const b2Body* body) {
    const StepRing& ring = Timeline().ring;
    const uint32_t id = StepRing::IdOf(body);
    if (ring.Empty() || id == 0) return;
    const std::vector<size_t> steps = PlotSteps(ring);
    std::vector<float> speed, turning, height;
    uint32_t hint = 0;
    float lastSpeed = 0.0f, lastTurning = 0.0f, lastHeight = 0.0f;
    for (size_t index : steps) {
        const RecordedBody* record = Find(ring, ring.StepAt(index), id, &hint);
        // Steps before the body was made, or after it went, keep the plot's level.
        if (record) {
            lastSpeed = std::hypot(record->vx, record->vy);
            lastTurning = std::fabs(record->omega);
            lastHeight = record->y;
        }
        speed.push_back(lastSpeed);
        turning.push_back(lastTurning);
        height.push_back(lastHeight);
    }
    Plot("##speed plot", "speed", speed, steps);
    Plot("##angular speed plot", "ang. speed", turning, steps);
    Plot("##height plot", "height", height, steps);
}

void DrawEnergyPlot() {
    const StepRing& ring = Timeline().ring;
    if (ring.Empty()) return;
    const std::vector<size_t> steps = PlotSteps(ring);
    std::vector<float> energy;
    for (size_t index : steps) energy.push_back(ring.StepAt(index).kineticEnergy);
    Plot("##energy plot", "kinetic energy", energy, steps);
}

void PastBodyFields(Test& test, b2Body* body) {
    const RecordedStep* step = TimelineShownStep();
    if (!step) return;
    ImGui::Text("Step %lld (the past): read-only", static_cast<long long>(step->worldSteps));
    const std::string name = test.BodyName(body);
    ImGui::Text("Body: %s", name.empty() ? "(unnamed)" : name.c_str());
    const RecordedBody* record = TimelineShownBody(body);
    if (!record) {
        // Made after the step shown, or its record lies before the recording's start.
        ImGui::TextWrapped("Not in the world at this step (made later)");
        return;
    }
    ImGui::Text("Position (%.6g, %.6g)", double(record->x), double(record->y));
    ImGui::Text("Angle %.6g rad", double(record->angle));
    ImGui::Text("Velocity (%.6g, %.6g)", double(record->vx), double(record->vy));
    ImGui::Text("Ang. velocity %.6g", double(record->omega));
}

}  // namespace skyrig
