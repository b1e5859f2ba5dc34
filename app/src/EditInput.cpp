// Keys and the mouse in Edit mode: placing bodies by hand. A drag moves the selection (Shift+drag
// or the rotation handle turns it about the pressed body's origin), a drag of a marker moves a
// joint's anchor or a picture's centre or corner, Ctrl snaps where the pressed body ends up
// (0.1 m, 15 degrees), and a whole drag is one undoable step; arrows nudge the selection;
// Shift+click adds a body to the selection or takes it out.
#include <GL/freeglut.h>
#include <imgui.h>

#include <cmath>
#include <vector>

#include "SceneEdit.h"
#include "ShellModules.h"
#include "Test.h"

namespace skyrig {

namespace {

constexpr float k_snapDistance = 0.1f;
constexpr float k_snapAngle = 15.0f * b2_pi / 180.0f;
constexpr float k_nudge = 0.1f;
constexpr float k_bigNudge = 1.0f;
// How near an edge a click selects its body, in pixels.
constexpr float k_lineReachPixels = 5.0f;

// Distance from p to the segment from a to b.
float DistanceToSegment(b2Vec2 p, b2Vec2 a, b2Vec2 b) {
    const b2Vec2 ab = b - a;
    const float length2 = b2Dot(ab, ab);
    const float t = length2 > 0.0f ? b2Clamp(b2Dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return b2Distance(p, a + t * ab);
}

// A body with an edge or chain within `reach` of p: lines have no inside for a click to land in.
b2Body* LineBodyNear(b2World* world, b2Vec2 p, float reach) {
    b2Body* nearest = nullptr;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            const b2Shape* shape = f->GetShape();
            const int children = shape->GetType() == b2Shape::e_chain ? shape->GetChildCount() : 1;
            for (int i = 0; i < children; ++i) {
                b2EdgeShape edge;
                if (shape->GetType() == b2Shape::e_chain)
                    static_cast<const b2ChainShape*>(shape)->GetChildEdge(&edge, i);
                else if (shape->GetType() == b2Shape::e_edge)
                    edge = *static_cast<const b2EdgeShape*>(shape);
                else
                    break;
                const b2Transform& xf = body->GetTransform();
                const float d =
                    DistanceToSegment(p, b2Mul(xf, edge.m_vertex1), b2Mul(xf, edge.m_vertex2));
                if (d < reach) {
                    reach = d;
                    nearest = body;
                }
            }
        }
    }
    return nearest;
}

// The document's body under window pixel (x, y), or an edge's within a few pixels; -1 for none
// (or a body the scene does not hold, such as the anchor the world lends the mouse joint).
int DocumentBodyAt(const authoring::SceneDocument& document, const b2Vec2& p) {
    Test* test = Shell().test;
    if (!test) return -1;
    const b2Body* body = BodyAt(test->World(), p);
    if (!body) body = LineBodyNear(test->World(), p, k_lineReachPixels * EditUnitsPerPixel());
    if (!body) return -1;
    const int index = BodyIndex(test->World(), body);
    return index < document.BodyCount() ? index : -1;
}

float Snapped(float value, float step) {
    return std::round(value / step) * step;
}

// The whole drag so far as one edit of the document, made again from the drag's start each time
// so that snapping and the end are exact.
void ApplyDrag(authoring::SceneDocument& document, int x, int y) {
    SceneEditState& edit = SceneEdit();
    const EditPress& press = edit.press;
    const int modifiers = ShellModifiers();
    const bool snap = (modifiers & GLUT_ACTIVE_CTRL) != 0;
    const b2Vec2 p = ScreenToWorld(x, y);
    const std::vector<int> bodies = edit.selection.Bodies();
    document.CancelGroup();
    document.BeginGroup();
    authoring::EditResult result;
    if (press.onMarker) {
        result =
            DragEditMarker(document, press.marker, p, snap, (modifiers & GLUT_ACTIVE_SHIFT) != 0);
    } else if (press.rotate) {
        const b2Vec2 from = press.world - press.startPosition;
        const b2Vec2 to = p - press.startPosition;
        if (from.LengthSquared() == 0.0f || to.LengthSquared() == 0.0f) return;
        float angle = std::atan2(b2Cross(from, to), b2Dot(from, to));
        if (snap) angle = Snapped(press.startAngle + angle, k_snapAngle) - press.startAngle;
        if (angle == 0.0f) return;
        result = document.RotateBodies(bodies, angle, press.startPosition);
    } else {
        b2Vec2 delta = p - press.world;
        if (snap) {
            const b2Vec2 end = press.startPosition + delta;
            delta = b2Vec2(Snapped(end.x, k_snapDistance), Snapped(end.y, k_snapDistance)) -
                    press.startPosition;
        }
        if (delta.x == 0.0f && delta.y == 0.0f) return;
        result = document.MoveBodies(bodies, delta);
    }
    if (!result && result.message != edit.press.refusal) {
        edit.press.refusal = result.message;
        ShellNotice("Refused: " + result.message);
    }
    edit.rebuildPending = true;
}

}  // namespace

bool EditKeyboard(unsigned char key) {
    if (!SceneEdit().editing) return false;
    const int modifiers = ShellModifiers();
    switch (key) {
        case 26:  // Ctrl+Z, and Ctrl+Shift+Z
            if (modifiers & GLUT_ACTIVE_SHIFT)
                EditRedo();
            else
                EditUndo();
            return true;
        case 25:  // Ctrl+Y
            EditRedo();
            return true;
        case 4:  // Ctrl+D
            EditDuplicate();
            return true;
        case 127:  // Delete
            EditDelete();
            return true;
        case 'b':
            EditAddBox();
            return true;
        case 'c':
            EditAddCircle();
            return true;
        case 'l':
            EditAddEdge();
            return true;
        case 'j':
            EditJoinRevolute();
            return true;
        case 'w':
            EditJoinWeld();
            return true;
        case 't':
            EditJoinDistance();
            return true;
        case ' ':
            // No bombs in a stopped world.
            return true;
        default:
            return false;
    }
}

bool EditSpecialKey(int key) {
    SceneEditState& edit = SceneEdit();
    if (!edit.editing || edit.selection.Bodies().empty()) return false;
    const float step = (ShellModifiers() & GLUT_ACTIVE_SHIFT) ? k_bigNudge : k_nudge;
    switch (key) {
        case GLUT_KEY_LEFT:
            EditNudge(b2Vec2(-step, 0.0f));
            return true;
        case GLUT_KEY_RIGHT:
            EditNudge(b2Vec2(step, 0.0f));
            return true;
        case GLUT_KEY_DOWN:
            EditNudge(b2Vec2(0.0f, -step));
            return true;
        case GLUT_KEY_UP:
            EditNudge(b2Vec2(0.0f, step));
            return true;
        default:
            return false;
    }
}

bool EditMouse(int button, int state, int x, int y) {
    SceneEditState& edit = SceneEdit();
    if (!edit.editing || button != GLUT_LEFT_BUTTON) return false;
    authoring::SceneDocument* document = LoadedRowDocument();
    if (!document) return false;
    EditPress& press = edit.press;
    if (state == GLUT_DOWN && ImGui::GetIO().WantTextInput) {
        // A value is being typed in a window: this press only ends it, so that the value is taken
        // for the item it was typed for before anything else is selected.
        press = EditPress();
        return true;
    }
    if (state == GLUT_DOWN) {
        const b2Vec2 p = ScreenToWorld(x, y);
        press = EditPress();
        press.down = true;
        press.rotate = (ShellModifiers() & GLUT_ACTIVE_SHIFT) != 0;
        press.x = x;
        press.y = y;
        press.world = p;
        const float unitsPerPixel = EditUnitsPerPixel();
        EditMarker marker;
        if (EditMarkerAt(CollectEditMarkers(*document, edit.selection, unitsPerPixel), p,
                         unitsPerPixel, &marker)) {
            if (marker.kind != MarkerKind::RotationHandle) {
                press.onMarker = true;
                press.marker = marker;
                return true;
            }
            // The handle turns the selection about the body's origin, as a Shift+drag does.
            press.onHandle = true;
            press.rotate = true;
            press.body = marker.item.index;
            press.startPosition = document->BodyPosition(press.body);
            press.startAngle = document->BodyAngle(press.body);
            return true;
        }
        press.body = DocumentBodyAt(*document, p);
        if (press.body < 0) {
            if (!press.rotate) edit.selection.Clear();
            return true;
        }
        press.startPosition = document->BodyPosition(press.body);
        press.startAngle = document->BodyAngle(press.body);
        const authoring::ItemRef item = authoring::ItemRef::Body(press.body);
        if (!press.rotate && !edit.selection.Contains(item)) edit.selection.Select(item);
        return true;
    }
    if (state != GLUT_UP) return true;
    if (press.dragging) {
        // One drag, one step; a drag that came back to its start leaves no step.
        if (document->InGroup()) {
            if (document->Text() == press.textAtStart)
                document->CancelGroup();
            else
                document->EndGroup();
        }
        edit.rebuildPending = true;
    } else if (press.down && !press.onHandle) {
        // A click (no drag): on a marker it is a click on the body under it. Shift+click adds the
        // body or takes it out; a plain click selects it alone, also out of a group.
        const int clicked = press.onMarker ? DocumentBodyAt(*document, press.world) : press.body;
        if (clicked >= 0) {
            const authoring::ItemRef item = authoring::ItemRef::Body(clicked);
            if (press.rotate)
                edit.selection.Toggle(item);
            else
                edit.selection.Select(item);
        }
    }
    press = EditPress();
    return true;
}

bool EditMouseMotion(int x, int y) {
    SceneEditState& edit = SceneEdit();
    if (!edit.editing) return false;
    EditPress& press = edit.press;
    authoring::SceneDocument* document = LoadedRowDocument();
    if (!press.down || (press.body < 0 && !press.onMarker) || !document) return press.down;
    if (!press.dragging) {
        const int dx = x - press.x, dy = y - press.y;
        if (dx * dx + dy * dy < k_grabDistancePixels * k_grabDistancePixels) return true;
        // A Shift+drag turns the pressed body with whatever else is selected.
        const authoring::ItemRef item = authoring::ItemRef::Body(press.body);
        if (!press.onMarker && !edit.selection.Contains(item)) edit.selection.items.push_back(item);
        press.dragging = true;
        press.textAtStart = document->Text();
        document->BeginGroup();
    }
    ApplyDrag(*document, x, y);
    return true;
}

}  // namespace skyrig
