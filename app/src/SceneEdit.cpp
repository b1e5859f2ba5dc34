// The authored scene beside the running world: the row's document, Edit mode and the world
// rebuilt from the document, the gate that keeps a changed file from replacing unsaved edits, the
// title's mark of unsaved edits and the recovery copy written on the way out.
#include "SceneEdit.h"

#include <GL/gl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "EditWindowParts.h"
#include "EditWindows.h"
#include "Render.h"
#include "ShellModules.h"
#include "Test.h"
#include "TextLayout.h"
#include "Timeline.h"

namespace skyrig {

namespace {

const b2Color k_selectionColour(1.0f, 0.75f, 0.2f);
constexpr float k_selectionLineWidth = 2.0f;

std::string FileNameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// The read takes the document's text while it holds what the file does not (unsaved edits, or
// the text saved as another file) and always in Edit mode; otherwise the file's own.
void GiveStartToTest(Test& test, const authoring::SceneDocument& document) {
    const bool useText =
        SceneEdit().editing || document.Modified() || DocumentMovedFromRowFile(document);
    test.ReadSceneFrom(useText ? std::make_shared<const std::string>(document.Text()) : nullptr);
}

// A document without edits follows its file: it takes the file's text when that changed (the
// history goes then, as it describes another text). False when the file cannot be read or the
// document refuses its text; the document then stays as it was.
bool FollowFile(authoring::SceneDocument& document) {
    if (document.Modified() || document.InGroup()) return false;
    std::ifstream in(document.Path(), std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    if (text.str() == document.Text()) return true;
    std::string error;
    return document.LoadText(text.str(), document.Path(), &error);
}

// Asked by the player before a changed file is read again.
bool FileMayReplaceWorld() {
    authoring::SceneDocument* document = LoadedRowDocument();
    if (!document) return true;
    // Saved as another file: the row's old file is no longer the scene's.
    if (DocumentMovedFromRowFile(*document)) return false;
    if (document->Modified() || document->InGroup()) {
        SceneEdit().askReload = true;
        ShellNotice(FileNameOf(document->Path()) +
                    " changed on disk; not read over the unsaved edits (save, or reload from the "
                    "panel's question)");
        return false;
    }
    // No edits to lose: the document follows the file. A file the document refuses (half
    // written) leaves it as it was; the player's read reports why.
    FollowFile(*document);
    SceneEdit().selection.Clear();
    if (SceneEdit().editing) {
        // Edit mode shows the document: it is built again from the file's new text here.
        if (Shell().test) Shell().test->TakeFileAsRead();
        SceneEdit().rebuildPending = true;
        return false;
    }
    if (Shell().test) GiveStartToTest(*Shell().test, *document);
    return true;
}

// A drag cut short (by a restart, a switch of tests or leaving Edit mode) keeps what it did, as
// one step, so that the document is never left inside a group.
void EndPress() {
    SceneEditState& edit = SceneEdit();
    for (auto& [row, document] : edit.documents) {
        (void)row;
        if (document && document->InGroup()) document->EndGroup();
    }
    edit.press = EditPress();
}

}  // namespace

SceneEditState& SceneEdit() {
    return ProgramRecord<SceneEditState>();
}

authoring::SceneDocument* LoadedRowDocument() {
    const ShellState& s = Shell();
    auto& documents = SceneEdit().documents;
    const auto found = documents.find(s.testIndex);
    return found == documents.end() ? nullptr : found->second.get();
}

authoring::SceneDocument* RowDocument(std::string* error) {
    if (authoring::SceneDocument* loaded = LoadedRowDocument()) return loaded;
    const Test* test = Shell().test;
    const std::string path = test ? test->SceneFile() : std::string();
    if (path.empty()) {
        if (error) *error = "this test is built in code: it has no scene file";
        return nullptr;
    }
    auto document = std::make_unique<authoring::SceneDocument>();
    std::string why;
    if (!document->LoadFile(path, &why)) {
        if (error) *error = why;
        return nullptr;
    }
    authoring::SceneDocument* made = document.get();
    SceneEdit().documents[Shell().testIndex] = std::move(document);
    return made;
}

void RebuildFromDocument() {
    ShellState& s = Shell();
    SceneEditState& edit = SceneEdit();
    edit.rebuildPending = false;
    authoring::SceneDocument* document = LoadedRowDocument();
    if (!s.test || !document) return;
    GiveStartToTest(*s.test, *document);
    const std::string refusal = ShellSubmit(Command{CommandKind::AdoptRead});
    if (!refusal.empty()) ShellNotice("The scene could not be built: " + refusal);
    // The world's own selection would be edited in the run's Body window.
    if (edit.editing && s.test) s.test->Select(nullptr);
}

void EditTestMade() {
    ShellState& s = Shell();
    if (!s.test) return;
    SceneEditState& edit = SceneEdit();
    EndPress();
    if (edit.row != s.testIndex) edit.selection.Clear();
    edit.row = s.testIndex;
    s.test->SetReloadGate(FileMayReplaceWorld);
    authoring::SceneDocument* document = LoadedRowDocument();
    if (!document) {
        // A row without a document cannot be edited.
        SceneEdit().editing = false;
        return;
    }
    // The test read its file as it stands: a document without edits takes it too. With edits,
    // the start is the document's.
    FollowFile(*document);
    if (SceneEdit().editing || document->Modified() || DocumentMovedFromRowFile(*document))
        RebuildFromDocument();
}

bool DocumentMovedFromRowFile(const authoring::SceneDocument& document) {
    const Test* test = Shell().test;
    return test && !test->SceneFile().empty() && document.Path() != test->SceneFile();
}

void EditTestContinues() {
    ShellState& s = Shell();
    if (!s.test) return;
    s.test->SetReloadGate(FileMayReplaceWorld);
    if (authoring::SceneDocument* document = LoadedRowDocument())
        GiveStartToTest(*s.test, *document);
}

bool ShellEditing() {
    return SceneEdit().editing;
}

void ShellToggleEditMode() {
    ShellState& s = Shell();
    SceneEditState& edit = SceneEdit();
    if (!s.test) return;
    if (edit.editing) {
        // Runs from the edited start: the test is made anew and given it.
        edit.editing = false;
        EndPress();
        edit.selection.Clear();
        ShellSubmit(Command{CommandKind::Restart});
        Resize(s.width, s.height);
        return;
    }
    std::string error;
    authoring::SceneDocument* document = RowDocument(&error);
    if (!document) {
        ShellNotice("No Edit mode: " + error);
        return;
    }
    FollowFile(*document);
    edit.editing = true;
    edit.press = EditPress();
    edit.selection.Clear();
    RebuildFromDocument();
}

// The Outline, Problems and Scene windows show the running row's document while Edit mode is on,
// and share its selection; an edit made there rebuilds the world before the next step. A source
// the Edit mode did not set (a test's own) is left alone.
static void ShowDocumentInWindows() {
    SceneEditState& edit = SceneEdit();
    EditWindowsSource& source = CurrentEditWindowsSource();
    authoring::SceneDocument* document = edit.editing ? LoadedRowDocument() : nullptr;
    if (!document) {
        if (edit.windowsShowDocument) source = EditWindowsSource();
        edit.windowsShowDocument = false;
        return;
    }
    edit.windowsShowDocument = true;
    if (source.document == document) return;
    source.document = document;
    source.selection = &edit.selection;
    source.documentChanged = [] { SceneEdit().rebuildPending = true; };
}

void EditBeforeStep() {
    if (SceneEdit().rebuildPending) RebuildFromDocument();
    // The overlay's text goes right of the Outline while it is shown.
    if (Test* test = Shell().test)
        test->SetTextLeft(SceneEdit().editing || RunOutlineShown()
                              ? int(k_outlineWidth) + k_textLeft
                              : k_textLeft);
    ShowDocumentInWindows();
}

void EditAfterStep() {
    ShellState& s = Shell();
    const SceneEditState& edit = SceneEdit();
    if (!edit.editing || !s.test) return;
    Test& test = *s.test;
    DebugDraw& draw = test.Draw();
    const std::vector<b2Body*> bodies = BodiesInFileOrder(test.World());
    draw.Flush();
    glLineWidth(k_selectionLineWidth);
    for (int index : edit.selection.Bodies()) {
        if (index < 0 || index >= static_cast<int>(bodies.size())) continue;
        const b2Body& body = *bodies[static_cast<size_t>(index)];
        for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
            DrawShape(draw, *f->GetShape(), body.GetTransform(), k_selectionColour, false);
        draw.DrawPoint(body.GetPosition(), 6.0f, k_selectionColour);
    }
    draw.Flush();
    glLineWidth(1.0f);
    const authoring::SceneDocument* document = LoadedRowDocument();
    if (document) {
        const float unitsPerPixel = EditUnitsPerPixel();
        DrawEditMarkers(draw, *document,
                        CollectEditMarkers(*document, edit.selection, unitsPerPixel),
                        unitsPerPixel);
        draw.Flush();
    }
    const char* unsaved = document && document->Modified() ? " (unsaved)" : "";
    draw.DrawString(test.TextLeft(), test.TextLine(), "EDIT: the scene at its start%s; E runs it",
                    unsaved);
}

void EditUpdateTitle() {
    ShellState& s = Shell();
    if (!s.entry) return;
    const authoring::SceneDocument* document = LoadedRowDocument();
    std::string title = ShellWindowTitle(*s.entry);
    // Saved as another file: the title names that one.
    if (document && DocumentMovedFromRowFile(*document))
        title = "Skyrig \u2014 " + FileNameOf(document->Path());
    if (document && document->Modified()) {
        // "Skyrig — *bridge.json": the mark before the name, where it is seen first.
        const std::string dash = "\u2014 ";
        const size_t at = title.find(dash);
        title.insert(at == std::string::npos ? title.size() : at + dash.size(), "*");
    }
    SceneEditState& edit = SceneEdit();
    if (title == edit.shownTitle) return;
    edit.shownTitle = title;
    ShellShowWindowTitle(title);
}

// Said once: on standard error (the program is on its way out) and in the window, without the
// notice's own copy on standard output.
static void SayOnTheWayOut(const std::string& text) {
    fprintf(stderr, "%s\n", text.c_str());
    ShellState& s = Shell();
    s.notice = text;
    s.noticeFrames = k_noticeFrames;
}

void WriteRecoveryCopies() {
    for (auto& [row, document] : SceneEdit().documents) {
        (void)row;
        if (!document || !document->Modified()) continue;
        std::string error;
        if (document->SaveRecoveryCopy(&error)) {
            const std::string where = "Unsaved edits of " + FileNameOf(document->Path()) +
                                      " written to " + document->RecoveryPath();
            SayOnTheWayOut(where);
        } else {
            const std::string why =
                "Unsaved edits of " + FileNameOf(document->Path()) + " could not be kept: " + error;
            SayOnTheWayOut(why);
        }
    }
}

void SaveScene() {
    std::string error;
    authoring::SceneDocument* document = LoadedRowDocument();
    if (!document) {
        // Nothing was edited: there is nothing the file lacks.
        if (!RowDocument(&error))
            ShellNotice("No scene to save: " + error);
        else
            ShellNotice(FileNameOf(LoadedRowDocument()->Path()) + " has no unsaved edits");
        return;
    }
    const std::string name = FileNameOf(document->Path());
    if (!document->Modified()) {
        ShellNotice(name + " has no unsaved edits");
        return;
    }
    if (!document->Save(&error)) {
        ShellNotice("Not saved: " + error);
        return;
    }
    SceneEdit().askReload = false;
    if (Test* test = Shell().test) {
        // The file now holds the start the test runs from: no change to read again.
        test->TakeFileAsRead();
        GiveStartToTest(*test, *document);
    }
    ShellNotice("Saved " + document->Path());
}

void ReloadOverEdits() {
    SceneEditState& edit = SceneEdit();
    edit.askReload = false;
    authoring::SceneDocument* document = LoadedRowDocument();
    if (!document) return;
    std::string error;
    if (!document->LoadFile(document->Path(), &error)) {
        ShellNotice("Not reloaded: " + error);
        return;
    }
    edit.selection.Clear();
    edit.press = EditPress();
    if (Shell().test) Shell().test->TakeFileAsRead();
    RebuildFromDocument();
    ShellNotice("Reloaded " + FileNameOf(document->Path()));
}

void KeepEditsOverFile() {
    SceneEdit().askReload = false;
}

}  // namespace skyrig
