// The control panel: one Dear ImGui window docked on the window's right edge, full height. Its
// controls edit the shell's variables and the settings in place; spinners hold their limits.
#include <GL/freeglut.h>
#include <imgui.h>
#include <imgui_impl_glut.h>
#include <imgui_impl_opengl2.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>

#include "EditWindows.h"
#include "NumberFields.h"
#include "NumberText.h"
#include "SceneEdit.h"
#include "Shell.h"
#include "ShellModules.h"
#include "ShellParts.h"
#include "Timeline.h"

namespace skyrig {

namespace {

std::map<std::string, skyrig::ScreenRect>& ItemRects() {
    return skyrig::CurrentParts().panel.itemRects;
}

skyrig::DeferredRelease& HeldRelease() {
    return skyrig::CurrentParts().panel.deferredRelease;
}

void RecordItem(const char* label, float width = -1.0f) {
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    ItemRects()[label] =
        skyrig::ScreenRect{min.x, min.y, width > 0.0f ? min.x + width : max.x, max.y};
}

constexpr float k_spinnerWidth = 110.0f;
// The recording's memory budget, in megabytes.
constexpr int k_leastRecordingMegabytes = 1;
constexpr int k_mostRecordingMegabytes = 4096;

// A number field with "-" and "+" buttons after it (stepping by 1, by 10 with Ctrl), laid out as
// ImGui lays out a stepped field, `k_spinnerWidth` wide before the label. Typed text is read whole:
// a number is taken (and kept to the limits as a step is), anything else is refused with a
// message. Gives the number typed or stepped to, or false.
bool Spinner(const char* label, const std::string& shown, bool whole, double* value) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const float button = ImGui::GetFrameHeight();
    const float spacing = style.ItemInnerSpacing.x;
    const double step = ImGui::GetIO().KeyCtrl ? 10.0 : 1.0;
    bool changed = false;
    ImGui::BeginGroup();
    ImGui::PushID(label);
    TypedText typed;
    if (NumberTexts("##text", &shown, 1, k_spinnerWidth - 2.0f * (button + spacing), &typed)) {
        std::string why;
        float f = 0.0f;
        long n = 0;
        const bool read = whole ? ReadIntegerText(typed.text[0], std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max(), false, &n, &why)
                                : ReadFloatText(typed.text[0], &f, &why);
        if (read) {
            *value = whole ? double(n) : double(f);
            changed = true;
        } else {
            ShellNotice("Refused: " + std::string(label) + ": " + why);
        }
    }
    ImGui::PushButtonRepeat(true);
    ImGui::SameLine(0.0f, spacing);
    if (ImGui::Button("-", ImVec2(button, button))) {
        *value -= step;
        changed = true;
    }
    ImGui::SameLine(0.0f, spacing);
    if (ImGui::Button("+", ImVec2(button, button))) {
        *value += step;
        changed = true;
    }
    ImGui::PopButtonRepeat();
    ImGui::PopID();
    ImGui::SameLine(0.0f, spacing);
    ImGui::TextUnformatted(label);
    ImGui::EndGroup();
    RecordItem(label, k_spinnerWidth);
    return changed;
}

void IntSpinner(const char* label, int* value, int lower, int upper) {
    double typed = *value;
    if (Spinner(label, std::to_string(*value), true, &typed))
        *value = static_cast<int>(b2Clamp(typed, double(lower), double(upper)));
}

void FloatSpinner(const char* label, float* value, float lower, float upper) {
    char shown[32];
    snprintf(shown, sizeof shown, "%.1f", double(*value));
    double typed = *value;
    if (Spinner(label, shown, false, &typed))
        *value = static_cast<float>(b2Clamp(typed, double(lower), double(upper)));
}

void CheckBox(const char* label, int* flag) {
    ImGui::CheckboxFlags(label, flag, 1);
    RecordItem(label);
}

// A spinner and a check box over a setting of the step: a change goes as a command.
void SettingsSpinner(const char* label, CommandKind kind, int now, int lower, int upper) {
    int value = now;
    IntSpinner(label, &value, lower, upper);
    if (value != now) ShellSubmit(SettingsCommand(kind, value));
}

void SettingsCheckBox(const char* label, CommandKind kind, int now) {
    int flag = now;
    CheckBox(label, &flag);
    if (flag != now) ShellSubmit(SettingsCommand(kind, flag));
}

bool Button(const char* label) {
    const bool pressed = ImGui::Button(label, ImVec2(-1.0f, 0.0f));
    RecordItem(label);
    return pressed;
}

bool TestName(void* data, int index, const char** name) {
    const TestEntry* table = static_cast<const TestEntry*>(data);
    *name = table[index].name ? table[index].name : "";
    return true;
}

// What the recording of the run holds, and the memory it may take.
void RecordingSection() {
    if (ShellEditing()) return;
    ImGui::Separator();
    ImGui::TextUnformatted(TimelineRecordingLine().c_str());
    RecordItem("Recording");
    StepRing& ring = Timeline().ring;
    int megabytes = int(ring.BudgetBytes() >> 20);
    IntSpinner("Budget MB", &megabytes, k_leastRecordingMegabytes, k_mostRecordingMegabytes);
    if (size_t(megabytes) != ring.BudgetBytes() >> 20) ring.SetBudgetBytes(size_t(megabytes) << 20);
}

void BuildPanel() {
    ShellState& s = Shell();
    Settings& settings = s.settings;

    ImGui::SetNextWindowPos(ImVec2(float(s.width - k_panelWidth), 0.0f));
    ImGui::SetNextWindowSize(ImVec2(float(k_panelWidth), float(s.height)));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoBringToFrontOnFocus;
    ImGui::Begin("Controls", nullptr, flags);

    ImGui::TextUnformatted("Tests");
    ImGui::SetNextItemWidth(-1.0f);
    ImGui::Combo("##Tests", &s.testSelection, TestName, const_cast<TestEntry*>(s.table),
                 s.testCount);
    RecordItem("Tests");
    ImGui::Separator();

    // What changes how the world steps goes as a command; the drawing switches are edited in place.
    SettingsSpinner("Vel Iters", CommandKind::VelocityIterations, settings.velocityIterations, 1,
                    500);
    SettingsSpinner("Pos Iters", CommandKind::PositionIterations, settings.positionIterations, 0,
                    100);
    float hz = settings.hz;
    FloatSpinner("Hertz", &hz, 5.0f, 200.0f);
    if (hz != settings.hz) {
        Command rate{CommandKind::Hertz};
        rate.value = hz;
        ShellSubmit(rate);
    }

    SettingsCheckBox("Sleep", CommandKind::Sleep, settings.enableSleep);
    SettingsCheckBox("Warm Starting", CommandKind::WarmStarting, settings.enableWarmStarting);
    SettingsCheckBox("Time of Impact", CommandKind::Continuous, settings.enableContinuous);
    SettingsCheckBox("Sub-Stepping", CommandKind::SubStepping, settings.enableSubStepping);

    const ImGuiStyle& style = ImGui::GetStyle();
    const float drawHeight =
        12.0f * ImGui::GetFrameHeightWithSpacing() + 2.0f * style.WindowPadding.y;
    ImGui::BeginChild("Draw", ImVec2(0.0f, drawHeight), true, ImGuiWindowFlags_NoScrollbar);
    ImGui::TextUnformatted("Draw");
    CheckBox("Pictures", &settings.drawPictures);
    CheckBox("Shapes", &settings.drawShapes);
    CheckBox("Joints", &settings.drawJoints);
    CheckBox("AABBs", &settings.drawAABBs);
    CheckBox("Contact Points", &settings.drawContactPoints);
    CheckBox("Contact Normals", &settings.drawContactNormals);
    CheckBox("Contact Impulses", &settings.drawContactImpulse);
    CheckBox("Friction Impulses", &settings.drawFrictionImpulse);
    CheckBox("Center of Masses", &settings.drawCOMs);
    CheckBox("Statistics", &settings.drawStats);
    CheckBox("Profile", &settings.drawProfile);
    ImGui::EndChild();

    // Edit mode shows the start, stopped: nothing to pause or step, and its buttons need the room.
    if (!ShellEditing()) {
        if (Button("Pause")) Pause(0);
        if (Button("Single Step")) SingleStep(0);
    }
    if (Button("Restart")) Restart(0);
    if (Button("Save Snapshot")) SaveSnapshot(0);
    if (Button("Quit")) Exit(0);
    PanelWorldSection();
    PanelEditSection();
    RecordingSection();

    ImGui::End();
    DrawTimelineBar();
    DrawRunOutline();
    // In Edit mode the scene's windows take the Body window's place.
    if (!DrawEditWindows()) DrawBodyWindow();
}

}  // namespace

void PanelInit() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Never write imgui.ini into the user's working directory.
    io.IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplGLUT_Init();
    ImGui_ImplOpenGL2_Init();
}

void PanelDraw() {
    const ShellState& s = Shell();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(s.width), float(s.height));

    ImGui_ImplOpenGL2_NewFrame();
    ImGui_ImplGLUT_NewFrame();
    BuildPanel();
    ImGui::Render();
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());

    skyrig::DeferredRelease& deferredRelease = HeldRelease();
    if (deferredRelease.pending) {
        deferredRelease.pending = false;
        ImGui_ImplGLUT_MouseFunc(deferredRelease.button, GLUT_UP, deferredRelease.x,
                                 deferredRelease.y);
    }
}

void PanelDeferReleaseIfUnseen(int button, int x, int y) {
    int index;
    switch (button) {
        case GLUT_LEFT_BUTTON:
            index = 0;
            break;
        case GLUT_RIGHT_BUTTON:
            index = 1;
            break;
        case GLUT_MIDDLE_BUTTON:
            index = 2;
            break;
        default:
            return;
    }
    ImGuiIO& io = ImGui::GetIO();
    // The panel has seen the press when the last frame began with the button down.
    if (io.MouseDownDuration[index] >= 0.0f) return;
    io.MouseDown[index] = true;
    HeldRelease() = skyrig::DeferredRelease{true, button, x, y};
}

void PanelShutdown() {
    if (ImGui::GetCurrentContext() == nullptr) return;
    ImGui_ImplOpenGL2_Shutdown();
    ImGui_ImplGLUT_Shutdown();
    ImGui::DestroyContext();
}

bool PanelClaimsKeyboard() {
    return ImGui::GetIO().WantCaptureKeyboard;
}

bool PanelEditingText() {
    return ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().WantTextInput;
}

bool PanelOver(int x, int y) {
    (void)y;
    const ShellState& s = Shell();
    return x >= s.width - k_panelWidth || BodyWindowOver(x, y) || EditWindowsOver(x, y) ||
           TimelineBarOver(x, y) ||
           ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
}

bool ShellPanelItemRect(const char* label, float* x0, float* y0, float* x1, float* y1) {
    const auto it = ItemRects().find(label);
    if (it == ItemRects().end()) return BodyWindowItemRect(label, x0, y0, x1, y1);
    *x0 = it->second.x0;
    *y0 = it->second.y0;
    *x1 = it->second.x1;
    *y1 = it->second.y1;
    return true;
}

}  // namespace skyrig
