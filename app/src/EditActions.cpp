// The author's steps on the document, for the keys and the panel's Edit section: undo and redo,
// duplicate, delete, nudge, add a body at the cursor and join two bodies. Each changes the
// document (one undoable step) and has the world built from it again; a refusal is said in a
// notice.
#include <string>
#include <vector>

#include "EditMarkers.h"
#include "FloatDigits.h"
#include "SceneEdit.h"
#include "ShellModules.h"
#include "ShellParts.h"

namespace skyrig {

namespace {

// Where a new copy goes, from its original.
const b2Vec2 k_duplicateOffset(1.0f, 1.0f);
// Half the length of a new edge.
constexpr float k_edgeHalfLength = 2.0f;

// The document to edit: the running row's in Edit mode, else none (with a notice saying why).
authoring::SceneDocument* EditableDocument() {
    if (!SceneEdit().editing) {
        ShellNotice("Press E to edit the scene");
        return nullptr;
    }
    authoring::SceneDocument* document = LoadedRowDocument();
    if (document && document->InGroup()) return nullptr;
    return document;
}

// After a step: the world follows, or the notice says why the step was refused.
bool Done(const authoring::EditResult& result, const char* what) {
    if (!result) {
        ShellNotice(std::string(what) + " refused: " + result.message);
        return false;
    }
    SceneEdit().rebuildPending = true;
    return true;
}

void SelectCreatedBodies(const authoring::EditResult& result) {
    EditSelection& selection = SceneEdit().selection;
    selection.Clear();
    for (int body : result.created) selection.items.push_back(authoring::ItemRef::Body(body));
}

}  // namespace

b2Vec2 EditCursorPoint() {
    const ShellState& s = Shell();
    const BodyWindowState& cursor = CurrentParts().bodyWindow;
    if (cursor.cursorKnown && cursor.cursorX >= 0 && cursor.cursorX < s.tw && cursor.cursorY >= 0 &&
        cursor.cursorY < s.th) {
        // What the pointer places lands on the round number its pixel stands for.
        const b2Vec2 p = ScreenToWorld(cursor.cursorX, cursor.cursorY);
        const float halfPixel = 0.5f * EditUnitsPerPixel();
        return b2Vec2(RoundestWithin(p.x, halfPixel), RoundestWithin(p.y, halfPixel));
    }
    return s.view.centre;
}

namespace {

// The two selected bodies, or a notice that two are needed.
bool TwoSelected(int* a, int* b) {
    const std::vector<int> bodies = SceneEdit().selection.Bodies();
    if (bodies.size() != 2) {
        ShellNotice("Select two bodies to join (Shift+click adds one)");
        return false;
    }
    *a = bodies[0];
    *b = bodies[1];
    return true;
}

}  // namespace

namespace {

// One step back or forward through the scene's history (`step` is Undo or Redo); `nothing` is
// said when there is none.
void StepHistory(bool (authoring::SceneDocument::*step)(), const char* nothing) {
    authoring::SceneDocument* document = EditableDocument();
    if (!document) return;
    if (!(document->*step)()) {
        ShellNotice(nothing);
        return;
    }
    // Indices may name other items after the step: the selection starts again.
    SceneEdit().selection.Clear();
    SceneEdit().rebuildPending = true;
}

}  // namespace

void EditUndo() {
    StepHistory(&authoring::SceneDocument::Undo, "Nothing to undo");
}

void EditRedo() {
    StepHistory(&authoring::SceneDocument::Redo, "Nothing to redo");
}

void EditDuplicate() {
    authoring::SceneDocument* document = EditableDocument();
    if (!document) return;
    const std::vector<int> bodies = SceneEdit().selection.Bodies();
    if (bodies.empty()) {
        ShellNotice("Select a body to duplicate");
        return;
    }
    const authoring::EditResult result = document->DuplicateBodies(bodies, k_duplicateOffset);
    if (Done(result, "Duplicate")) SelectCreatedBodies(result);
}

void EditDelete() {
    authoring::SceneDocument* document = EditableDocument();
    if (!document) return;
    const std::vector<int> bodies = SceneEdit().selection.Bodies();
    if (bodies.empty()) {
        ShellNotice("Select a body to delete");
        return;
    }
    if (Done(document->DeleteBodies(bodies), "Delete")) SceneEdit().selection.Clear();
}

void EditNudge(b2Vec2 step) {
    authoring::SceneDocument* document = EditableDocument();
    if (!document) return;
    const std::vector<int> bodies = SceneEdit().selection.Bodies();
    if (bodies.empty()) return;
    Done(document->MoveBodies(bodies, step), "Move");
}

void EditAddBox() {
    authoring::SceneDocument* document = EditableDocument();
    if (!document) return;
    const authoring::EditResult result = document->AddBox(EditCursorPoint());
    if (Done(result, "Add box")) SelectCreatedBodies(result);
}

void EditAddCircle() {
    authoring::SceneDocument* document = EditableDocument();
    if (!document) return;
    const authoring::EditResult result = document->AddCircle(EditCursorPoint());
    if (Done(result, "Add circle")) SelectCreatedBodies(result);
}

void EditAddEdge() {
    authoring::SceneDocument* document = EditableDocument();
    if (!document) return;
    const b2Vec2 centre = EditCursorPoint();
    const b2Vec2 half(k_edgeHalfLength, 0.0f);
    const authoring::EditResult result = document->AddEdge(centre - half, centre + half);
    if (Done(result, "Add edge")) SelectCreatedBodies(result);
}

void EditJoinRevolute() {
    authoring::SceneDocument* document = EditableDocument();
    int a, b;
    if (!document || !TwoSelected(&a, &b)) return;
    Done(document->JoinRevolute(a, b, EditCursorPoint()), "Join");
}

void EditJoinWeld() {
    authoring::SceneDocument* document = EditableDocument();
    int a, b;
    if (!document || !TwoSelected(&a, &b)) return;
    Done(document->JoinWeld(a, b, EditCursorPoint()), "Join");
}

void EditJoinDistance() {
    authoring::SceneDocument* document = EditableDocument();
    int a, b;
    if (!document || !TwoSelected(&a, &b)) return;
    Done(document->JoinDistance(a, b), "Join");
}

}  // namespace skyrig
