// The "Scene" window: every value of the selected document item, each field one checked edit of
// the document (one undo step). The fields follow the scene format's key table, so every key of
// the item's kind is there: a body's, a fixture's and its shape's, the keys of a joint's type, a
// picture record's and the world's. Angles are shown in degrees and stored in radians; numbers
// show the fewest digits that read back as the same float.
#include <imgui.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "EditWindowParts.h"
#include "FloatDigits.h"
#include "NumberFields.h"
#include "NumberText.h"

namespace skyrig {

using authoring::EditResult;
using authoring::ItemKind;
using authoring::ItemRef;
using authoring::SceneDocument;
using worldsnap::KeyValue;
using worldsnap::SceneKey;

namespace {

constexpr float k_fieldWidth = 170.0f;
constexpr int k_visibleRows = 10;

// What one frame of the window works on.
struct Fields {
    SceneDocument& document;
    EditWindowsState& state;
    ItemRef item;
    EditChanges changes;

    const SceneValues& values() const { return state.values; }

    void Apply(const EditResult& result) {
        if (result.ok) {
            changes.document = true;
            state.refusal.clear();
        } else {
            Refuse(result.message);
        }
    }
    void Refuse(const std::string& why) {
        state.refusal = why;
        state.refusalItem = item;
    }
};

// Keys that hold an angle in radians: shown and typed in degrees.
bool IsAngle(const Fields& f, const std::string& key) {
    if (key == "angle") return f.item.kind == ItemKind::Body || f.item.kind == ItemKind::Image;
    if (f.item.kind != ItemKind::Joint) return false;
    if (key == "refAngle") return true;
    return (key == "lowerLimit" || key == "upperLimit") &&
           f.values().String(f.item, "type") == "revolute";
}

// The key's label: dimmed when the file does not write it (the value shown is then what the
// reader assumes, which the tooltip says).
void Label(const Fields& f, const SceneKey& key, const std::string& text) {
    ImGui::SameLine(0.0f, ImGui::GetStyle().ItemInnerSpacing.x);
    if (f.values().Has(f.item, key.name)) {
        ImGui::TextUnformatted(text.c_str());
        return;
    }
    ImGui::TextDisabled("%s", text.c_str());
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Not in the file; read as: %s", key.whenMissing);
}

// Reads the typed numbers of a field of `count` floats (untyped parts keep `current`).
bool ReadTyped(Fields& f, const std::string& label, const TypedText& typed, const float* current,
               int count, bool degrees, float* out) {
    for (int i = 0; i < count; ++i) {
        out[i] = current[i];
        if (!typed.typed[i]) continue;
        float value;
        std::string why;
        if (!ReadFloatText(typed.text[i], &value, &why)) {
            f.Refuse(label + ": " + why);
            return false;
        }
        out[i] = degrees ? RadiansOfDegrees(value) : value;
    }
    return true;
}

std::string Shown(float value, bool degrees) {
    return degrees ? DegreesText(value) : ShortestFloatText(value);
}

// `count` number fields (1 or 2) under `id`; true with the floats in `out` once the user has
// finished typing numbers that differ from `current`.
bool FloatFields(Fields& f, const std::string& id, const std::string& label, const float* current,
                 int count, bool degrees, float width, float* out) {
    std::string shown[2];
    for (int i = 0; i < count; ++i) shown[i] = Shown(current[i], degrees);
    TypedText typed;
    if (!NumberTexts(id.c_str(), shown, count, width, &typed)) return false;
    if (!ReadTyped(f, label, typed, current, count, degrees, out)) return false;
    for (int i = 0; i < count; ++i)
        if (std::memcmp(&out[i], &current[i], sizeof(float)) != 0) return true;
    return false;
}

void FloatField(Fields& f, const SceneKey& key) {
    const bool degrees = IsAngle(f, key.name);
    const float current = f.values().Float(f.item, key);
    float value;
    const std::string label = std::string(key.name) + (degrees ? " (deg)" : "");
    if (FloatFields(f, key.name, label, &current, 1, degrees, k_fieldWidth, &value))
        f.Apply(f.document.SetFloat(f.item, key.name, value));
    RememberItem(f.state, std::string("field ") + key.name);
    Label(f, key, label);
}

void VectorField(Fields& f, const SceneKey& key) {
    const b2Vec2 v = f.values().Vector(f.item, key);
    const float current[2] = {v.x, v.y};
    float typed[2];
    if (FloatFields(f, key.name, key.name, current, 2, false, k_fieldWidth, typed))
        f.Apply(f.document.SetVector(f.item, key.name, b2Vec2(typed[0], typed[1])));
    RememberItem(f.state, std::string("field ") + key.name);
    Label(f, key, key.name);
}

void BoolField(Fields& f, const SceneKey& key) {
    bool value = f.values().Bool(f.item, key);
    if (ImGui::Checkbox("##bool", &value)) f.Apply(f.document.SetBool(f.item, key.name, value));
    RememberItem(f.state, std::string("field ") + key.name);
    Label(f, key, key.name);
}

void IntegerField(Fields& f, const SceneKey& key) {
    const long current = f.values().Integer(f.item, key);
    const std::string name = key.name;
    if (f.item.kind == ItemKind::Body && name == "type") {
        int type = int(current);
        ImGui::SetNextItemWidth(k_fieldWidth);
        if (ImGui::Combo("##type", &type, "static\0kinematic\0dynamic\0") && type != current)
            f.Apply(f.document.SetInt(f.item, key.name, type));
        RememberItem(f.state, "field type");
        Label(f, key, key.name);
        return;
    }
    // Collision categories and masks are bits: shown and typed in hexadecimal.
    const bool hexadecimal = name == "filter-categoryBits" || name == "filter-maskBits";
    char text[32];
    snprintf(text, sizeof text, hexadecimal ? "%04lX" : "%ld", current);
    const std::string shown = text;
    TypedText typed;
    if (NumberTexts(key.name, &shown, 1, k_fieldWidth, &typed) && typed.typed[0]) {
        long value;
        std::string why;
        if (!ReadIntegerText(typed.text[0], hexadecimal ? 0 : INT_MIN,
                             hexadecimal ? 0xFFFF : INT_MAX, hexadecimal, &value, &why))
            f.Refuse(name + ": " + why);
        else if (value != current || !f.values().Has(f.item, name))
            f.Apply(f.document.SetInt(f.item, key.name, int(value)));
    }
    RememberItem(f.state, "field " + name);
    Label(f, key, key.name);
}

// A text field whose typing is kept while it is active (the document's value would replace it
// every frame) and handed over once it is left.
void StringField(Fields& f, const SceneKey& key) {
    const std::string name = key.name;
    const std::string current = f.values().String(f.item, name);
    if (f.item.kind == ItemKind::Joint && name == "type") {
        // A joint's type decides its keys; the document does not change it.
        ImGui::TextUnformatted(current.c_str());
        RememberItem(f.state, "field type");
        Label(f, key, key.name);
        return;
    }
    const ImGuiID id = ImGui::GetID("##text");
    auto& pending = f.state.pendingText;
    const auto typed = pending.find(id);
    std::string text = typed == pending.end() ? current : typed->second;
    char buffer[1024];
    snprintf(buffer, sizeof buffer, "%s", text.c_str());
    ImGui::SetNextItemWidth(k_fieldWidth);
    ImGui::InputText("##text", buffer, sizeof buffer, ImGuiInputTextFlags_AutoSelectAll);
    RememberItem(f.state, "field " + name);
    if (ImGui::IsItemActive())
        pending[id] = buffer;
    else
        pending.erase(id);
    if (ImGui::IsItemDeactivatedAfterEdit() && std::string(buffer) != current)
        f.Apply(f.document.SetString(f.item, key.name, buffer));
    Label(f, key, key.name);
}

// Where a polygon or a chain grows: a polygon beyond the middle of its closing side (away from
// its centre), a chain on past its last point.
b2Vec2 NextPoint(const std::vector<b2Vec2>& points, bool closed) {
    const size_t n = points.size();
    if (n == 0) return b2Vec2(0.0f, 0.0f);
    if (n == 1) return points[0] + b2Vec2(1.0f, 0.0f);
    if (!closed) return points[n - 1] + (points[n - 1] - points[n - 2]);
    b2Vec2 centre(0.0f, 0.0f);
    for (const b2Vec2& p : points) centre += p;
    centre *= 1.0f / float(n);
    const b2Vec2 middle = 0.5f * (points[n - 1] + points[0]);
    return middle + 0.25f * (middle - centre);
}

// A vertex table: one row per point, its x and y typed in place; rows added and removed where the
// shape allows it (a picture's corners are always four).
void VerticesField(Fields& f, const SceneKey& key) {
    const std::string name = key.name;
    const std::vector<b2Vec2> points = f.values().Vertices(f.item, name);
    const bool resizable = name != "corners";
    const bool closed = name.rfind("polygon.", 0) == 0 || name.rfind("loop.", 0) == 0;
    ImGui::TextUnformatted(name.c_str());
    ImGui::SameLine();
    ImGui::TextDisabled("(%d)", int(points.size()));
    const float rowHeight = ImGui::GetFrameHeightWithSpacing();
    const int rows = std::max(1, std::min(int(points.size()), k_visibleRows));
    const ImGuiTableFlags flags =
        ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersOuter | ImGuiTableFlags_ScrollY;
    if (ImGui::BeginTable("vertices", resizable ? 3 : 2, flags,
                          ImVec2(k_sceneWidth - 24.0f, rowHeight * float(rows) + 6.0f))) {
        ImGui::TableSetupColumn("#", ImGuiTableColumnFlags_WidthFixed, 28.0f);
        ImGui::TableSetupColumn("x, y", ImGuiTableColumnFlags_WidthStretch);
        if (resizable) ImGui::TableSetupColumn("", ImGuiTableColumnFlags_WidthFixed, 20.0f);
        int removed = -1;
        ImGuiListClipper clipper;
        clipper.Begin(int(points.size()));
        while (clipper.Step()) {
            for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
                ImGui::PushID(i);
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::AlignTextToFramePadding();
                ImGui::Text("%d", i);
                ImGui::TableNextColumn();
                const float current[2] = {points[size_t(i)].x, points[size_t(i)].y};
                float typed[2];
                if (FloatFields(f, "point", name + " " + std::to_string(i), current, 2, false,
                                ImGui::GetContentRegionAvail().x, typed)) {
                    std::vector<b2Vec2> changed = points;
                    changed[size_t(i)] = b2Vec2(typed[0], typed[1]);
                    f.Apply(f.document.SetVertices(f.item, key.name, changed));
                }
                RememberItem(f.state, "field " + name + " " + std::to_string(i));
                if (resizable) {
                    ImGui::TableNextColumn();
                    if (ImGui::SmallButton("-")) removed = i;
                    RememberItem(f.state, "remove " + name + " " + std::to_string(i));
                }
                ImGui::PopID();
            }
        }
        ImGui::EndTable();
        if (removed >= 0) {
            std::vector<b2Vec2> fewer = points;
            fewer.erase(fewer.begin() + removed);
            f.Apply(f.document.SetVertices(f.item, key.name, fewer));
        }
    }
    if (resizable) {
        if (ImGui::SmallButton("Add point")) {
            std::vector<b2Vec2> more = points;
            more.push_back(NextPoint(points, closed));
            f.Apply(f.document.SetVertices(f.item, key.name, more));
        }
        RememberItem(f.state, "add " + name);
    }
}

// A flat list of floats (a mesh's points or texture coordinates), two to a row.
void FloatListField(Fields& f, const SceneKey& key) {
    const std::string name = key.name;
    const std::vector<float> values = f.values().Floats(f.item, name);
    ImGui::TextUnformatted(name.c_str());
    ImGui::SameLine();
    ImGui::TextDisabled("(%d)", int(values.size()));
    if (values.empty()) return;
    const int rows = int(values.size() + 1) / 2;
    const float rowHeight = ImGui::GetFrameHeightWithSpacing();
    if (ImGui::BeginTable("list", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY,
                          ImVec2(k_sceneWidth - 24.0f,
                                 rowHeight * float(std::min(rows, k_visibleRows)) + 6.0f))) {
        ImGui::TableSetupColumn("#", ImGuiTableColumnFlags_WidthFixed, 28.0f);
        ImGui::TableSetupColumn("values", ImGuiTableColumnFlags_WidthStretch);
        ImGuiListClipper clipper;
        clipper.Begin(rows);
        while (clipper.Step()) {
            for (int r = clipper.DisplayStart; r < clipper.DisplayEnd; ++r) {
                ImGui::PushID(r);
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::AlignTextToFramePadding();
                ImGui::Text("%d", r);
                ImGui::TableNextColumn();
                const size_t first = size_t(r) * 2;
                const int count = first + 1 < values.size() ? 2 : 1;
                float typed[2];
                if (FloatFields(f, "pair", name + " " + std::to_string(r), &values[first], count,
                                false, ImGui::GetContentRegionAvail().x, typed)) {
                    std::vector<float> changed = values;
                    for (int i = 0; i < count; ++i) changed[first + size_t(i)] = typed[i];
                    f.Apply(f.document.SetFloatList(f.item, key.name, changed));
                }
                ImGui::PopID();
            }
        }
        ImGui::EndTable();
    }
}

void Field(Fields& f, const SceneKey& key) {
    ImGui::PushID(key.name);
    switch (key.value) {
        case KeyValue::Float:
            FloatField(f, key);
            break;
        case KeyValue::Vector:
            VectorField(f, key);
            break;
        case KeyValue::Bool:
            BoolField(f, key);
            break;
        case KeyValue::Integer:
            IntegerField(f, key);
            break;
        case KeyValue::String:
            StringField(f, key);
            break;
        case KeyValue::Vertices:
            VerticesField(f, key);
            break;
        case KeyValue::FloatList:
            FloatListField(f, key);
            break;
        case KeyValue::IndexList:
            ImGui::TextDisabled("%s: %d indices", key.name, f.values().ListSize(f.item, key.name));
            break;
        case KeyValue::Object:
        case KeyValue::Entries:
            break;
    }
    ImGui::PopID();
}

// "Body 2: crate", "Fixture 2.0: circle", "Joint 1: prismatic rail", "Picture 0: crate.png".
std::string Heading(const ItemRef& item, const std::string& label) {
    const std::string n = std::to_string(item.index);
    switch (item.kind) {
        case ItemKind::World:
            return "World";
        case ItemKind::Body:
            return "Body " + n + ": " + label;
        case ItemKind::Fixture:
            return "Fixture " + n + "." + std::to_string(item.sub) + ": " + label;
        case ItemKind::Joint:
            return "Joint " + n + ": " + label;
        case ItemKind::Image:
            return "Picture " + n + ": " + label;
    }
    return "";
}

}  // namespace

EditChanges DrawSceneWindow(SceneDocument& document, EditSelection& selection,
                            EditWindowsState& state) {
    state.values.Refresh(document);
    Fields f{document, state, selection.Primary(), {}};
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float right = display.x - float(k_panelWidth);
    ImGui::SetNextWindowPos(ImVec2(right - k_sceneWidth, k_sceneTop));
    ImGui::SetNextWindowSizeConstraints(ImVec2(k_sceneWidth, 0.0f),
                                        ImVec2(k_sceneWidth, display.y - k_sceneTop));
    // Collapsible (its title bar's arrow): folded, it leaves the world under it to the markers.
    const bool open = ImGui::Begin("Scene", nullptr,
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                       ImGuiWindowFlags_AlwaysAutoResize);
    RememberWindow(state, "Scene");
    if (!open) {
        ImGui::End();
        return f.changes;
    }
    if (!state.values.Entry(f.item)) {
        ImGui::TextDisabled("The selected item is no longer in the scene");
    } else {
        ImGui::TextUnformatted(Heading(f.item, state.values.Label(f.item)).c_str());
        if (selection.items.size() > 1)
            ImGui::TextDisabled("%d items selected; the first is shown",
                                int(selection.items.size()));
        ImGui::Separator();
        // Each item's fields are fields of their own: a value typed for one item and ended by a
        // click that shows another is never taken as the other's.
        ImGui::PushID(ItemKey(f.item).c_str());
        for (const SceneKey& key : state.values.Keys(f.item)) Field(f, key);
        ImGui::PopID();
        // A refused edit says why under the fields it belongs to, in red, until the next edit.
        if (!state.refusal.empty() && state.refusalItem == f.item) {
            ImGui::Separator();
            ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.35f, 0.3f, 1.0f));
            ImGui::TextWrapped("Refused: %s", state.refusal.c_str());
            ImGui::PopStyleColor();
            RememberItem(state, "refusal");
        }
    }
    ImGui::End();
    return f.changes;
}

}  // namespace skyrig
