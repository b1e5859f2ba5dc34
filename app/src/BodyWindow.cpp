// The "Body" window beside the panel that reads the selected body every frame and
// changes it in place, and the panel's "World" section (gravity, the world point under the
// cursor). Every change goes through the checked edits of BodyEdits.h; a refused one leaves the
// world as it was and the window says why.
#include <imgui.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>

#include "BodyEdits.h"
#include "JointTypeNames.h"
#include "NumberFields.h"
#include "NumberText.h"
#include "ShellModules.h"
#include "ShellParts.h"
#include "Test.h"
#include "Timeline.h"

namespace skyrig {

namespace {

constexpr float k_windowWidth = 260.0f;
constexpr float k_fieldWidth = 130.0f;
constexpr int k_refusalFrames = 300;
constexpr const char* k_runOnlyLine = "Changes the run only; press E to edit the scene";

using skyrig::BodyWindowState;
using Rect = skyrig::ScreenRect;

BodyWindowState& State() {
    return skyrig::CurrentParts().bodyWindow;
}

void Record(const std::string& key) {
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    State().items[key] = Rect{min.x, min.y, max.x, max.y};
}

// Keys of fields inside a fixture's or a joint's node: "Fixture 0/Friction".
std::string Key(const char* group, int index, const char* label) {
    return std::string(group) + " " + std::to_string(index) + "/" + label;
}

// A refused change says why in the Body window and in the notice line under the world.
void Report(const std::string& why) {
    BodyWindowState& s = State();
    if (why.empty()) return;
    s.refusal = why;
    s.refusalFrames = k_refusalFrames;
    ShellNotice("Refused: " + why);
}

// Every change goes to the running test as a command; a refusal is reported.
void Submit(const Command& command) {
    Report(ShellSubmit(command));
}

Command ForBody(CommandKind kind, b2Body* body) {
    return BodyCommand(kind, body->GetWorld(), body);
}

Command ForFixture(CommandKind kind, b2Fixture* fixture) {
    return FixtureCommand(kind, fixture->GetBody()->GetWorld(), fixture);
}

Command ForJoint(CommandKind kind, b2Joint* joint) {
    return JointCommand(kind, joint->GetBodyA()->GetWorld(), joint);
}

Command WithValue(Command c, float value) {
    c.value = value;
    return c;
}

Command WithPoint(Command c, const b2Vec2& point) {
    c.point = point;
    return c;
}

Command WithNumber(Command c, int number) {
    c.number = number;
    return c;
}

Command WithFilter(Command c, const b2Filter& filter) {
    c.filter = filter;
    return c;
}

// The text fields of a number (two side by side with `count` 2) and its label, showing `shown`;
// true once the user has finished typing, with the typed text in `out`.
bool EditTexts(const std::string& key, const char* label, const std::string* shown, int count,
               TypedText* out) {
    ImGui::BeginGroup();
    const bool finished = NumberTexts(label, shown, count, k_fieldWidth, out);
    ImGui::SameLine(0.0f, ImGui::GetStyle().ItemInnerSpacing.x);
    ImGui::TextUnformatted(label);
    ImGui::EndGroup();
    Record(key);
    return finished;
}

// The label without what follows "(" ("Angle (rad)" is "Angle"), for messages.
std::string FieldName(const char* label) {
    std::string name = label;
    const size_t cut = name.find(" (");
    return cut == std::string::npos ? name : name.substr(0, cut);
}

// A number field (two with `count` 2) shown as "%.6g": true once the user has finished typing
// numbers, which are then in `out`. Text that is no number is refused with the reason.
bool EditFloats(const std::string& key, const char* label, const float* current, int count,
                float* out) {
    std::string shown[2];
    char text[32];
    for (int i = 0; i < count; ++i) {
        snprintf(text, sizeof text, "%.6g", double(current[i]));
        shown[i] = text;
    }
    TypedText typed;
    if (!EditTexts(key, label, shown, count, &typed)) return false;
    for (int i = 0; i < count; ++i) {
        out[i] = current[i];
        std::string why;
        if (typed.typed[i] && !ReadFloatText(typed.text[i], &out[i], &why)) {
            Report(FieldName(label) + ": " + why);
            return false;
        }
    }
    return true;
}

bool EditFloat(const std::string& key, const char* label, float current, float* out) {
    return EditFloats(key, label, &current, 1, out);
}

bool EditVec(const std::string& key, const char* label, const b2Vec2& current, b2Vec2* out) {
    const float now[2] = {current.x, current.y};
    float typed[2];
    if (!EditFloats(key, label, now, 2, typed)) return false;
    *out = b2Vec2(typed[0], typed[1]);
    return true;
}

bool EditFlag(const std::string& key, const char* label, bool current, bool* out) {
    bool value = current;
    const bool clicked = ImGui::Checkbox(label, &value);
    Record(key);
    *out = value;
    return clicked;
}

// A 16-bit field of a collision filter: the category and the mask in hexadecimal, the group in
// decimal; finished as a number field is.
template <typename T>
bool EditBits(const std::string& key, const char* label, T current, bool hexadecimal, T* out) {
    char text[16];
    snprintf(text, sizeof text, hexadecimal ? "%04X" : "%d", int(current));
    const std::string shown = text;
    TypedText typed;
    if (!EditTexts(key, label, &shown, 1, &typed)) return false;
    long value;
    std::string why;
    if (!ReadIntegerText(typed.text[0], std::numeric_limits<T>::min(),
                         std::numeric_limits<T>::max(), hexadecimal, &value, &why)) {
        Report(FieldName(label) + ": " + why);
        return false;
    }
    *out = static_cast<T>(value);
    return true;
}

std::string ShapeText(const b2Shape& shape) {
    char text[96];
    switch (shape.GetType()) {
        case b2Shape::e_circle:
            snprintf(text, sizeof text, "circle, radius %.4g", double(shape.m_radius));
            break;
        case b2Shape::e_edge: {
            const auto& edge = static_cast<const b2EdgeShape&>(shape);
            snprintf(text, sizeof text, "edge, length %.4g",
                     double(b2Distance(edge.m_vertex1, edge.m_vertex2)));
            break;
        }
        case b2Shape::e_chain:
            snprintf(text, sizeof text, "chain, %d vertices",
                     static_cast<const b2ChainShape&>(shape).m_count);
            break;
        case b2Shape::e_polygon: {
            const auto& polygon = static_cast<const b2PolygonShape&>(shape);
            b2Vec2 lower = polygon.m_vertices[0], upper = lower;
            for (int32 i = 1; i < polygon.m_count; ++i) {
                lower = b2Min(lower, polygon.m_vertices[i]);
                upper = b2Max(upper, polygon.m_vertices[i]);
            }
            snprintf(text, sizeof text, "polygon, %d vertices, %.4g x %.4g", polygon.m_count,
                     double(upper.x - lower.x), double(upper.y - lower.y));
            break;
        }
        default:
            snprintf(text, sizeof text, "unknown shape");
    }
    return text;
}

// The name a body goes by in the window: its scene name, else its place in file order.
std::string BodyLabel(Test& test, b2Body* body) {
    const std::string name = test.BodyName(body);
    if (!name.empty()) return name;
    const std::vector<b2Body*> bodies = BodiesInFileOrder(body->GetWorld());
    for (size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i] == body) return "#" + std::to_string(i);
    return "?";
}

void BodyFields(Test& test, b2Body* body) {
    ImGui::Text("Body: %s", BodyLabel(test, body).c_str());

    int type = static_cast<int>(body->GetType());
    ImGui::SetNextItemWidth(k_fieldWidth);
    if (ImGui::Combo("Type", &type, "static\0kinematic\0dynamic\0"))
        Submit(WithNumber(ForBody(CommandKind::BodyType, body), type));
    Record("Type");

    b2Vec2 v;
    float f;
    if (EditVec("Position", "Position", body->GetPosition(), &v))
        Submit(WithPoint(ForBody(CommandKind::BodyPosition, body), v));
    if (EditFloat("Angle", "Angle (rad)", body->GetAngle(), &f))
        Submit(WithValue(ForBody(CommandKind::BodyAngle, body), f));
    if (EditVec("Velocity", "Velocity", body->GetLinearVelocity(), &v))
        Submit(WithPoint(ForBody(CommandKind::BodyLinearVelocity, body), v));
    if (EditFloat("Angular velocity", "Ang. velocity", body->GetAngularVelocity(), &f))
        Submit(WithValue(ForBody(CommandKind::BodyAngularVelocity, body), f));

    const b2Vec2 centre = body->GetWorldCenter();
    ImGui::Text("Mass %.6g   Inertia %.6g", double(body->GetMass()), double(body->GetInertia()));
    ImGui::Text("Centre of mass (%.5g, %.5g)", double(centre.x), double(centre.y));

    bool flag;
    if (EditFlag("Awake", "Awake", body->IsAwake(), &flag))
        Submit(WithNumber(ForBody(CommandKind::BodyAwake, body), flag));
    ImGui::SameLine();
    if (EditFlag("Bullet", "Bullet", body->IsBullet(), &flag))
        Submit(WithNumber(ForBody(CommandKind::BodyBullet, body), flag));
    ImGui::SameLine();
    if (EditFlag("Active", "Active", body->IsEnabled(), &flag))
        Submit(WithNumber(ForBody(CommandKind::BodyActive, body), flag));
    if (EditFlag("Sleep allowed", "Sleep allowed", body->IsSleepingAllowed(), &flag))
        Submit(WithNumber(ForBody(CommandKind::BodySleepingAllowed, body), flag));
    ImGui::SameLine();
    if (EditFlag("Fixed rotation", "Fixed rot.", body->IsFixedRotation(), &flag))
        Submit(WithNumber(ForBody(CommandKind::BodyFixedRotation, body), flag));

    if (EditFloat("Gravity scale", "Gravity scale", body->GetGravityScale(), &f))
        Submit(WithValue(ForBody(CommandKind::BodyGravityScale, body), f));
    if (EditFloat("Linear damping", "Lin. damping", body->GetLinearDamping(), &f))
        Submit(WithValue(ForBody(CommandKind::BodyLinearDamping, body), f));
    if (EditFloat("Angular damping", "Ang. damping", body->GetAngularDamping(), &f))
        Submit(WithValue(ForBody(CommandKind::BodyAngularDamping, body), f));
}

void FixtureFields(b2Fixture* fixture, int index) {
    ImGui::PushID(index);
    const bool open =
        ImGui::TreeNodeEx("fixture", ImGuiTreeNodeFlags_DefaultOpen, "Fixture %d", index);
    Record(Key("Fixture", index, "node"));
    if (open) {
        ImGui::TextUnformatted(ShapeText(*fixture->GetShape()).c_str());
        float f;
        if (EditFloat(Key("Fixture", index, "Density"), "Density", fixture->GetDensity(), &f))
            Submit(WithValue(ForFixture(CommandKind::FixtureDensity, fixture), f));
        if (EditFloat(Key("Fixture", index, "Friction"), "Friction", fixture->GetFriction(), &f))
            Submit(WithValue(ForFixture(CommandKind::FixtureFriction, fixture), f));
        if (EditFloat(Key("Fixture", index, "Restitution"), "Restitution",
                      fixture->GetRestitution(), &f))
            Submit(WithValue(ForFixture(CommandKind::FixtureRestitution, fixture), f));
        bool sensor;
        if (EditFlag(Key("Fixture", index, "Sensor"), "Sensor", fixture->IsSensor(), &sensor))
            Submit(WithNumber(ForFixture(CommandKind::FixtureSensor, fixture), sensor));
        b2Filter filter = fixture->GetFilterData();
        uint16 bits;
        int16 group;
        if (EditBits<uint16>(Key("Fixture", index, "Category"), "Category", filter.categoryBits,
                             true, &bits)) {
            filter.categoryBits = bits;
            Submit(WithFilter(ForFixture(CommandKind::FixtureFilter, fixture), filter));
        }
        if (EditBits<uint16>(Key("Fixture", index, "Mask"), "Mask", filter.maskBits, true, &bits)) {
            filter.maskBits = bits;
            Submit(WithFilter(ForFixture(CommandKind::FixtureFilter, fixture), filter));
        }
        if (EditBits<int16>(Key("Fixture", index, "Group"), "Group", filter.groupIndex, false,
                            &group)) {
            filter.groupIndex = group;
            Submit(WithFilter(ForFixture(CommandKind::FixtureFilter, fixture), filter));
        }
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void JointFields(Test& test, b2Body* body, b2Joint* joint, int index) {
    ImGui::PushID(1000 + index);
    const std::string name = test.JointName(joint);
    const bool open = ImGui::TreeNodeEx("joint", ImGuiTreeNodeFlags_DefaultOpen, "Joint %d: %s%s%s",
                                        index, worldsnap::jointTypeName(joint->GetType()),
                                        name.empty() ? "" : " ", name.c_str());
    Record(Key("Joint", index, "node"));
    if (open) {
        b2Body* other = joint->GetBodyA() == body ? joint->GetBodyB() : joint->GetBodyA();
        ImGui::Text("with %s", BodyLabel(test, other).c_str());
        const bodyedit::JointDrive d = bodyedit::ReadDrive(joint);
        bool flag;
        float f;
        if (bodyedit::HasMotor(joint)) {
            if (EditFlag(Key("Joint", index, "Motor"), "Motor", d.motor, &flag))
                Submit(WithNumber(ForJoint(CommandKind::JointMotor, joint), flag));
            if (EditFloat(Key("Joint", index, "Speed"), "Speed", d.speed, &f))
                Submit(WithValue(ForJoint(CommandKind::JointMotorSpeed, joint), f));
            const char* strength =
                joint->GetType() == e_prismaticJoint ? "Max force" : "Max torque";
            if (EditFloat(Key("Joint", index, "Max"), strength, d.maxForce, &f))
                Submit(WithValue(ForJoint(CommandKind::JointMaxMotorForce, joint), f));
        }
        if (bodyedit::HasLimits(joint)) {
            if (EditFlag(Key("Joint", index, "Limit"), "Limit", d.limit, &flag))
                Submit(WithNumber(ForJoint(CommandKind::JointLimit, joint), flag));
            const float now[2] = {d.lower, d.upper};
            float typed[2];
            if (EditFloats(Key("Joint", index, "Limits"), "Lower, upper", now, 2, typed))
                Submit(WithPoint(ForJoint(CommandKind::JointLimits, joint),
                                 b2Vec2(typed[0], typed[1])));
        }
        ImGui::TreePop();
    }
    ImGui::PopID();
}

// The fixtures and joints of the live body, each with its fields.
void LiveParts(Test& test, b2Body* body) {
    int index = 0;
    ImGui::Separator();
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++index;
    ImGui::Text("Fixtures: %d", index);
    // The world lists a body's fixtures newest first; the window shows them in file order.
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        fixtures.insert(fixtures.begin(), f);
    for (size_t i = 0; i < fixtures.size(); ++i) FixtureFields(fixtures[i], int(i));

    std::vector<b2Joint*> joints;
    for (b2JointEdge* e = body->GetJointList(); e; e = e->next)
        if (e->joint != test.MouseJoint()) joints.insert(joints.begin(), e->joint);
    ImGui::Separator();
    ImGui::Text("Joints: %d", int(joints.size()));
    for (size_t i = 0; i < joints.size(); ++i) JointFields(test, body, joints[i], int(i));
}

}  // namespace

void DrawBodyWindow() {
    ShellState& shell = Shell();
    BodyWindowState& s = State();
    s.windowShown = false;
    Test* test = shell.test;
    // While a body is dragged the user looks at the world: the window waits for the release.
    if (!test || !test->Selected() || test->MouseJoint()) return;
    b2Body* body = test->Selected();

    const float right = float(shell.width - k_panelWidth);
    ImGui::SetNextWindowPos(ImVec2(right - k_windowWidth, 0.0f));
    // Above the timeline bar, whose buttons it would hide.
    ImGui::SetNextWindowSizeConstraints(
        ImVec2(k_windowWidth, 0.0f),
        ImVec2(k_windowWidth, float(shell.height - TimelineBarHeight())));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_AlwaysAutoResize;
    bool open = true;
    ImGui::Begin("Body", &open, flags);
    // Live, the fields change the running world (the scene's start is edited in Edit mode); the
    // past is read-only.
    if (!test->SceneFile().empty() && !TimelineShowingPast()) {
        ImGui::TextWrapped("%s", k_runOnlyLine);
        Record("Run only");
    }
    if (TimelineShowingPast()) {
        // The world is not changed from the past: its values of then, read-only.
        PastBodyFields(*test, body);
        DrawBodyPlots(body);
    } else {
        BodyFields(*test, body);
        LiveParts(*test, body);
        // Paused, the body's plots over the recording too; a click on one goes to that step.
        if (shell.settings.pause) {
            ImGui::Separator();
            DrawBodyPlots(body);
        }
    }

    // Last, so that the fields do not move when it comes and goes.
    if (s.refusalFrames > 0) {
        --s.refusalFrames;
        ImGui::Separator();
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.45f, 0.35f, 1.0f));
        ImGui::TextWrapped("Refused: %s", s.refusal.c_str());
        ImGui::PopStyleColor();
    }

    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    s.window = Rect{pos.x, pos.y, pos.x + size.x, pos.y + size.y};
    s.windowShown = true;
    ImGui::End();
    // The window's close button clears the selection.
    if (!open) test->Select(nullptr);
}

void PanelWorldSection() {
    ShellState& shell = Shell();
    Test* test = shell.test;
    // The section is drawn first in a frame: fields not drawn again are gone.
    State().items.clear();
    ImGui::Separator();
    ImGui::TextUnformatted("World");
    if (test) {
        b2Vec2 gravity;
        if (EditVec("Gravity", "Gravity", test->World()->GetGravity(), &gravity)) {
            Submit(WithPoint(Command{CommandKind::Gravity}, gravity));
        }
    }
    const BodyWindowState& s = State();
    const bool overWorld = s.cursorKnown && s.cursorX >= 0 && s.cursorX < shell.tw &&
                           s.cursorY >= 0 && s.cursorY < shell.th &&
                           !BodyWindowOver(s.cursorX, s.cursorY);
    if (overWorld) {
        const b2Vec2 p = ScreenToWorld(s.cursorX, s.cursorY);
        ImGui::Text("Cursor (%.3f, %.3f)", double(p.x), double(p.y));
    } else {
        ImGui::TextUnformatted("Cursor -");
    }
}

bool BodyWindowOver(int x, int y) {
    const BodyWindowState& s = State();
    return s.windowShown && x >= s.window.x0 && x < s.window.x1 && y >= s.window.y0 &&
           y < s.window.y1;
}

void BodyWindowCursorAt(int x, int y) {
    BodyWindowState& s = State();
    s.cursorKnown = true;
    s.cursorX = x;
    s.cursorY = y;
}

bool BodyWindowItemRect(const char* key, float* x0, float* y0, float* x1, float* y1) {
    const auto& items = State().items;
    const auto it = items.find(key);
    if (it == items.end()) return false;
    *x0 = it->second.x0;
    *y0 = it->second.y0;
    *x1 = it->second.x1;
    *y1 = it->second.y1;
    return true;
}

}  // namespace skyrig
