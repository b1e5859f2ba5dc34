// The document's problems and its files: saving, saving in another style, the recovery copy.
#include <json/json.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "DocumentImpl.h"
#include "FileReplace.h"
#include "SceneDocument.h"
#include "StrictCheck.h"
#include "StyleConvert.h"
#include "Worldsnap.h"

namespace authoring {

namespace {

// The item a line names at its start: "body 3 fixture 1: ...", "joint 2: ...", "image 0: ...";
// the world for anything else.
ItemRef ItemOfLine(const std::string& line) {
    // Only the text before the first colon is read, or the whole line when it has none. For "body
    // 3 fixture 1: too thin" the reads give kind "body", index 3, then "fixture" and 1, so the
    // fixture (3, 1).
    std::istringstream in(line.substr(0, line.find(':')));
    std::string kind, subKind;
    int index = -1, sub = -1;
    if (!(in >> kind >> index)) return ItemRef::World();
    if (kind == "body") {
        // For "body 3: ..." the further read fails and the line goes to body 3, as does a body
        // line whose next word is not "fixture".
        if (in >> subKind >> sub && subKind == "fixture") return ItemRef::Fixture(index, sub);
        return ItemRef::Body(index);
    }
    if (kind == "joint") return ItemRef::Joint(index);
    if (kind == "image") return ItemRef::Image(index);
    return ItemRef::World();
}

// The part before the last slash: "scenes/a.json" gives "scenes", "/a.json" gives "/", and a bare
// "a.json" gives "", which callers take as the current folder.
std::string Folder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether two files' folders are one folder, however spelled (`sub/..`, a link).
bool SameFolder(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    // One error code serves both calls. Any failure counts as different folders, so SaveAs then
    // checks the pictures as for a move to another folder.
    std::error_code error;
    const fs::path first =
        fs::weakly_canonical(fs::absolute(Folder(a).empty() ? "." : Folder(a)), error);
    if (error) return false;
    const fs::path second =
        fs::weakly_canonical(fs::absolute(Folder(b).empty() ? "." : Folder(b)), error);
    return !error && first == second;
}

}  // namespace

// The reader's problems carry true, the strict check's false. A scene the reader refuses gives one
// world problem with its error and nothing more; otherwise each read warning goes to the item its
// text names.
std::vector<Problem> SceneDocument::Problems() const {
    std::vector<Problem> problems;
    Worldsnap reader;
    std::string error;
    std::unique_ptr<b2World> world(reader.readFromString(Text(), error));
    if (!world) {
        problems.push_back({ItemRef::World(), true, error});
        return problems;
    }
    for (const std::string& w : reader.getReadWarnings())
        problems.push_back({ItemOfLine(w), true, w});

    Json::Value root;
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    std::unique_ptr<Json::CharReader> parser(builder.newCharReader());
    std::string parseError;
    const std::string& text = Text();
    // The strict check names picture files from the document's folder. If this second parse fails,
    // its findings are left out and the reader's problems stand alone.
    if (parser->parse(text.data(), text.data() + text.size(), &root, &parseError)) {
        for (const std::string& f : StrictFindings(root, Folder(Path())))
            problems.push_back({ItemOfLine(f), false, f});
    }
    return problems;
}

std::string SceneDocument::TextInStyle(NumberStyle style) const {
    return InStyle(Text(), m->doc.Root(), style);
}

// Saving inside a group is refused, since the text then holds edits the history has not recorded.
// A failed write leaves savedState as it was, so the document still reads as modified.
bool SceneDocument::Save(std::string* error) {
    if (!m->loaded || m->path.empty()) {
        if (error) *error = "the scene has no file yet: save it under a name";
        return false;
    }
    if (m->groupDepth > 0) {
        if (error) *error = "an edit is still going on";
        return false;
    }
    if (!ReplaceFileContents(m->path, Text(), error)) return false;
    m->savedState = m->history.State();
    return true;
}

bool SceneDocument::SaveAs(const std::string& path, NumberStyle style, std::string* error) {
    if (!m->loaded) {
        if (error) *error = "no scene is loaded";
        return false;
    }
    if (m->groupDepth > 0) {
        if (error) *error = "an edit is still going on";
        return false;
    }
    // Pictures are named from the scene's folder: from another, they would not be found. (A
    // folder that is not there is the write's to report.)
    std::error_code missing;
    // The error code makes a missing folder read as false instead of throwing. Then, as for a
    // document without a path, the picture check is skipped.
    const bool folderThere =
        std::filesystem::is_directory(Folder(path).empty() ? "." : Folder(path), missing);
    if (!m->path.empty() && folderThere && !SameFolder(m->path, path)) {
        std::string named;
        int count = 0;
        // Empty and absolute ('/'-led) names are skipped. The first relative one is kept for the
        // message: three give "the scene names 3 pictures (a.png, ...)".
        for (int i = 0; i < ImageCount(); ++i) {
            const std::string file = StringOf(ItemRef::Image(i), "file", "");
            if (file.empty() || file[0] == '/') continue;
            if (count++ == 0) named = file;
        }
        if (count > 0) {
            if (error)
                *error = "the scene names " +
                         (count == 1 ? "its picture " + named
                                     : std::to_string(count) + " pictures (" + named + ", ...)") +
                         " from its folder; save it in that folder";
            return false;
        }
    }
    // A style that changes the text is recorded as one undoable step, and the document takes the
    // written text. savedState is taken after that record, so the result reads as unmodified.
    const std::string text = TextInStyle(style);
    if (!ReplaceFileContents(path, text, error)) return false;
    if (text != Text()) {
        m->history.Record(Text(), text);
        m->TextMoved(text);
    }
    m->doc.SetStyle(style);
    m->path = path;
    m->savedState = m->history.State();
    return true;
}

// Empty for a document without a path; "scenes/bridge.json" gives "scenes/bridge.json.recovered".
std::string SceneDocument::RecoveryPath() const {
    return m->path.empty() ? std::string() : m->path + ".recovered";
}

bool SceneDocument::SaveRecoveryCopy(std::string* error) const {
    if (!m->loaded || m->path.empty()) {
        if (error) *error = "the scene has no file to keep a copy beside";
        return false;
    }
    return ReplaceFileContents(RecoveryPath(), Text(), error);
}

}  // namespace authoring
