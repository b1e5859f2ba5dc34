// Routing of keys, mouse buttons, drags and the wheel: the panel sees each event first; what it
// does not claim goes to the shell's own bindings or on to the running test.
#include <GL/freeglut.h>
#include <imgui.h>
#include <imgui_impl_glut.h>

#include "SceneEdit.h"
#include "Shell.h"
#include "ShellModules.h"
#include "Test.h"
#include "Timeline.h"

namespace skyrig {

namespace {

// Zoom limits of keys and wheel alike: from 0.02 (1.3 mm a pixel, still far coarser than a
// float's step at the scene's coordinates) to 20 (the view 1000 units tall).
constexpr float k_maxZoom = 20.0f;
constexpr float k_minZoom = 0.02f;
constexpr float k_wheelZoomFactor = 1.1f;
constexpr float k_panStep = 0.5f;
constexpr float k_originStep = 2.0f;

bool PanelReady() {
    return ImGui::GetCurrentContext() != nullptr;
}

// The unit step of an arrow key along x and y; false for any other key.
bool ArrowDirection(int key, int* dx, int* dy) {
    switch (key) {
        case GLUT_KEY_LEFT:
            *dx = -1;
            return true;
        case GLUT_KEY_RIGHT:
            *dx = 1;
            return true;
        case GLUT_KEY_DOWN:
            *dy = -1;
            return true;
        case GLUT_KEY_UP:
            *dy = 1;
            return true;
        default:
            return false;
    }
}

// The user moved the view: the running test stops having it follow anything.
void StopFollowing() {
    Test* test = Shell().test;
    if (test) test->StopFollowing();
}

int ButtonBit(int button) {
    return button >= 0 && button < 8 ? 1 << button : 0;
}

}  // namespace

void Keyboard(unsigned char key, int x, int y) {
    // Input is drawn at once, even in a resting window.
    ShellWake();
    // Tab selects the next body. The panel sees it only to move on from a field being typed
    // into: given every Tab, it would walk the Body window's fields and keep the key from then on.
    const bool panelSees = PanelReady() && (key != '\t' || PanelEditingText());
    if (panelSees) {
        ImGui_ImplGLUT_KeyboardFunc(key, x, y);
        if (PanelClaimsKeyboard()) return;
    }

    if (EditKeyboard(key)) return;
    if (TimelineKeyboard(key)) return;
    ShellState& s = Shell();
    switch (key) {
        case 27:
            // ESC first closes an open list or popup; only with none open does it quit.
            if (PanelPopupOpen())
                PanelClosePopups();
            else
                Exit(0);
            break;

        case 'z':
            s.view.zoom = b2Min(1.1f * s.view.zoom, k_maxZoom);
            Resize(s.width, s.height);
            break;

        case 'x':
            s.view.zoom = b2Max(0.9f * s.view.zoom, k_minZoom);
            Resize(s.width, s.height);
            break;

        case 'r':
            ShellSubmit(Command{CommandKind::Restart});
            break;

        case 'e':
            // Tests built in code keep the key.
            if (s.test && !s.test->SceneFile().empty())
                ShellToggleEditMode();
            else if (s.test)
                s.test->Keyboard(key);
            break;

        case ' ':
            if (s.test) s.test->LaunchBomb();
            break;

        case 'p':
            Pause(0);
            break;

        case '\t':
            if (s.test) s.test->SelectNext();
            break;

        case 19:  // Ctrl+S (freeglut gives the control character); with Shift, a snapshot
            if (ShellModifiers() & GLUT_ACTIVE_SHIFT)
                SaveSnapshot(0);
            else
                SaveScene();
            break;

        case '[':
            --s.testSelection;
            if (s.testSelection < 0) s.testSelection = s.testCount - 1;
            break;

        case ']':
            ++s.testSelection;
            if (s.testSelection == s.testCount) s.testSelection = 0;
            break;

        default:
            if (s.test) s.test->Keyboard(key);
    }
}

void KeyboardSpecial(int key, int x, int y) {
    ShellWake();
    if (PanelReady()) {
        ImGui_ImplGLUT_SpecialFunc(key, x, y);
        if (PanelClaimsKeyboard()) return;
    }

    ShellState& s = Shell();
    switch (key) {
        case GLUT_KEY_F1:
            s.helpShown = !s.helpShown;
            return;
        case GLUT_KEY_F12:
            SaveScreenshot(0);
            return;
        case GLUT_KEY_F5:
            // Unsaved edits are not read over without asking.
            if (ShellSceneModified()) {
                SceneEdit().askReload = true;
                return;
            }
            if (ShellEditing()) {
                ReloadOverEdits();
                return;
            }
            ShellSubmit(Command{CommandKind::Reload});
            return;
        case GLUT_KEY_HOME:
            StopFollowing();
            s.view = View();
            Resize(s.width, s.height);
            return;
        default:
            break;
    }
    if (EditSpecialKey(key)) return;
    if (TimelineSpecialKey(key)) return;
    int dx = 0, dy = 0;
    if (!ArrowDirection(key, &dx, &dy)) return;
    // Ctrl alone moves every body the arrow's way (the origin the other way); Ctrl together
    // with Shift or Alt pans like a plain arrow.
    if (ShellModifiers() == GLUT_ACTIVE_CTRL) {
        Command shift{CommandKind::ShiftOrigin};
        shift.point = b2Vec2(-k_originStep * dx, -k_originStep * dy);
        ShellSubmit(shift);
    } else {
        StopFollowing();
        s.view.centre += b2Vec2(k_panStep * dx, k_panStep * dy);
        Resize(s.width, s.height);
    }
}

void KeyboardSpecialUp(int key, int x, int y) {
    ShellWake();
    if (PanelReady()) ImGui_ImplGLUT_SpecialUpFunc(key, x, y);
}

void KeyboardUp(unsigned char key, int x, int y) {
    ShellWake();
    if (PanelReady()) {
        ImGui_ImplGLUT_KeyboardUpFunc(key, x, y);
        if (PanelClaimsKeyboard()) return;
    }
    Test* test = Shell().test;
    if (test) test->KeyboardUp(key);
}

void Mouse(int button, int state, int x, int y) {
    ShellWake();
    ShellState& s = Shell();
    if (PanelReady()) {
        ImGui_ImplGLUT_MouseFunc(button, state, x, y);
        // A press belongs to the panel when it lands on it; its release follows the press.
        const int bit = ButtonBit(button);
        if (state == GLUT_DOWN && PanelOver(x, y)) {
            s.panelButtons |= bit;
            return;
        }
        if (state == GLUT_UP && (s.panelButtons & bit) != 0) {
            s.panelButtons &= ~bit;
            PanelDeferReleaseIfUnseen(button, x, y);
            return;
        }
    }
    if (s.test == nullptr) return;
    if (EditMouse(button, state, x, y)) return;

    if (button == GLUT_LEFT_BUTTON && TimelineShowingPast()) {
        // The past is looked at, never changed: a click selects where the bodies were then.
        if (state == GLUT_DOWN) {
            if (ShellModifiers() == GLUT_ACTIVE_SHIFT)
                TimelineRefuse();
            else
                TimelineSelectAt(ScreenToWorld(x, y));
        }
        return;
    }
    if (button == GLUT_LEFT_BUTTON) {
        const b2Vec2 p = ScreenToWorld(x, y);
        if (state == GLUT_DOWN) {
            if (ShellModifiers() == GLUT_ACTIVE_SHIFT) {
                s.test->ShiftMouseDown(p);
            } else {
                // Selecting is looking: the world is left alone until the press becomes a drag.
                s.test->SelectAt(p);
                s.test->MouseMove(p);
                s.leftPressWaiting = true;
                s.leftPressX = x;
                s.leftPressY = y;
                s.leftPressWorld = p;
            }
        } else if (state == GLUT_UP) {
            s.leftPressWaiting = false;
            s.test->MouseUp(p);
        }
    } else if (button == GLUT_RIGHT_BUTTON) {
        if (state == GLUT_DOWN) {
            // A right press starts a pan: the view stops following, so the grabbed point stays.
            StopFollowing();
            s.lastp = ScreenToWorld(x, y);
            s.rMouseDown = true;
        } else if (state == GLUT_UP) {
            s.rMouseDown = false;
        }
    }
}

void MouseMotion(int x, int y) {
    ShellWake();
    ShellState& s = Shell();
    BodyWindowCursorAt(x, y);
    if (PanelReady()) {
        ImGui_ImplGLUT_MotionFunc(x, y);
        // Dragging a panel control.
        if (s.panelButtons != 0) return;
    }

    const b2Vec2 p = ScreenToWorld(x, y);
    if (EditMouseMotion(x, y) && !s.rMouseDown) return;
    const int dx = x - s.leftPressX, dy = y - s.leftPressY;
    if (s.leftPressWaiting && s.test &&
        dx * dx + dy * dy >= k_grabDistancePixels * k_grabDistancePixels) {
        s.leftPressWaiting = false;
        s.test->MouseDown(s.leftPressWorld);
    }
    if (s.test) s.test->MouseMove(p);

    if (s.rMouseDown) {
        const b2Vec2 diff = p - s.lastp;
        s.view.centre -= diff;
        Resize(s.width, s.height);
        s.lastp = ScreenToWorld(x, y);
    }
}

void MousePassiveMotion(int x, int y) {
    ShellWake();
    // Only the panel follows the free cursor (to highlight its controls); the Body window shows
    // the world point under it.
    BodyWindowCursorAt(x, y);
    if (PanelReady()) ImGui_ImplGLUT_MotionFunc(x, y);
}

void MouseWheel(int wheel, int direction, int x, int y) {
    ShellWake();
    ShellState& s = Shell();
    if (PanelReady()) {
        if (PanelOver(x, y)) {
            ImGui_ImplGLUT_MouseWheelFunc(wheel, direction, x, y);
            return;
        }
        ImGui_ImplGLUT_MotionFunc(x, y);
    }

    // Zoom around the point under the cursor: it stays where it is on the screen. Following goes
    // on: zooming is no pan, and the view then eases back to the followed point at the new zoom.
    const float oldZoom = s.view.zoom;
    const float wanted = direction > 0 ? oldZoom / k_wheelZoomFactor : oldZoom * k_wheelZoomFactor;
    const float newZoom = b2Clamp(wanted, k_minZoom, k_maxZoom);
    if (newZoom == oldZoom) return;
    const b2Vec2 anchor = ScreenToWorld(x, y);
    b2Vec2& center = s.view.centre;
    center = anchor - (newZoom / oldZoom) * (anchor - center);
    s.view.zoom = newZoom;
    Resize(s.width, s.height);
}

}  // namespace skyrig
