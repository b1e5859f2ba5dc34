#pragma once

// The scene as authored, held by the shell apart from the running world. A test played from a
// file gets a document of that file (loaded when first needed, kept across restarts and switches
// of tests). In Edit mode the world shows the document's start, stopped, rebuilt after every
// edit; leaving Edit mode runs from that start, and a restart starts there too.

#include <box2d/box2d.h>

#include <map>
#include <memory>
#include <string>

#include "EditMarkers.h"
#include "EditSelection.h"
#include "SceneDocument.h"

namespace skyrig {

// A left press in Edit mode, and the drag it may become.
struct EditPress {
    bool down = false;
    bool dragging = false;
    // Shift at the press: a drag turns the selection, a click adds the body to it or takes it out.
    bool rotate = false;
    int x = 0, y = 0;
    b2Vec2 world{0.0f, 0.0f};
    int body = -1;  // the document's body under the press; -1 for none
    // The pressed body's place and angle when the drag began: snapping is to where it ends up.
    b2Vec2 startPosition{0.0f, 0.0f};
    float startAngle = 0.0f;
    // The document's text when the drag began: a drag that ends there leaves no step.
    std::string textAtStart;
    // Pressed on a marker: the drag moves it. On the rotation handle: the drag turns the
    // selection (rotate is set), and a click selects nothing.
    bool onMarker = false;
    bool onHandle = false;
    EditMarker marker;
    // The last refusal said during the drag, so that it is said once.
    std::string refusal;
};

struct SceneEditState {
    bool editing = false;
    // Documents by table row; a row whose file could not be read has none.
    std::map<int, std::unique_ptr<authoring::SceneDocument>> documents;
    EditSelection selection;
    // The document changed: the world is built from it again before the next step.
    bool rebuildPending = false;
    EditPress press;
    // The file changed on disk under unsaved edits: the panel asks whether to read it.
    bool askReload = false;
    bool reloadPopupOpen = false;
    // The title last given to the window.
    std::string shownTitle;
    // The row the selection belongs to.
    int row = -1;
    // The Edit windows were given this row's document (and are reset when Edit mode ends).
    bool windowsShowDocument = false;
};

SceneEditState& SceneEdit();

// The running row's document: loaded when first asked for; null for a test built in code and
// for a file the document refuses (*error says why, when given).
authoring::SceneDocument* RowDocument(std::string* error = nullptr);
// The running row's document when it is loaded already; null otherwise.
authoring::SceneDocument* LoadedRowDocument();

// Rebuilds the running world from the document at once (through the AdoptRead command).
void RebuildFromDocument();
// A test was made for the running row (start, restart, switch): it is given the document's start
// and the gate that keeps a changed file from replacing unsaved edits.
void EditTestMade();
// A test that takes the running one's place in the middle of its run (a run going on from a
// past step) gets the gate and the document's text for later reads; its world stays as it is.
void EditTestContinues();
// Before the frame's step: a pending rebuild; after it: the Edit mode line and the marks of the
// selection.
void EditBeforeStep();
void EditAfterStep();
// The title with the mark of unsaved edits, shown when it changed.
void EditUpdateTitle();

// Input in Edit mode (EditInput.cpp). Each returns true when it took the event.
bool EditKeyboard(unsigned char key);
bool EditSpecialKey(int key);
bool EditMouse(int button, int state, int x, int y);
bool EditMouseMotion(int x, int y);

// The document's steps, for keys and buttons (EditActions.cpp); each says what it did in a notice
// when it could not.
void EditUndo();
void EditRedo();
void EditDuplicate();
void EditDelete();
void EditNudge(b2Vec2 step);
void EditAddBox();
void EditAddCircle();
void EditAddEdge();
void EditJoinRevolute();
void EditJoinWeld();
void EditJoinDistance();
// Saves the running row's scene to its file (Ctrl+S).
void SaveScene();
// (EditFiles.cpp) Saves the running row's scene as another file (relative names are taken from
// the scene's folder), in the number style given; the document then belongs to that file. Adds a
// picture record of a picture file (named as from the scene's folder) on the first selected body,
// or fixed in the world at the cursor. Each false with the reason in *why (said in a notice too).
bool EditSaveSceneAs(const std::string& name, authoring::NumberStyle style, std::string* why);
bool EditAddPicture(const std::string& name, std::string* why);
// The world point under the cursor when it was last over the world, else the view's centre.
b2Vec2 EditCursorPoint();
// The document no longer belongs to the row's own file (it was saved as another).
bool DocumentMovedFromRowFile(const authoring::SceneDocument& document);
// The file changed under unsaved edits: read it (the edits are lost) or keep the edits.
void ReloadOverEdits();
void KeepEditsOverFile();
// Every document with unsaved edits is copied beside its file; says where.
void WriteRecoveryCopies();

// The panel's Edit section and the question about a changed file (EditPanel.cpp).
void PanelEditSection();

}  // namespace skyrig
