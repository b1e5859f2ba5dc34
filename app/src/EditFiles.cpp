// The author's steps that name a file: saving the scene under another name (its document then
// belongs to that file) and adding a picture record of a picture file. Names are taken from the
// scene's folder unless absolute; the picture is read to check that it can be drawn.
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

#include "PictureFile.h"
#include "SceneEdit.h"
#include "ShellModules.h"
#include "ShellParts.h"
#include "Test.h"

namespace skyrig {

namespace {

namespace fs = std::filesystem;

std::string FolderOf(const std::string& path) {
    return fs::path(path).parent_path().string();
}

bool EndsWithJson(const std::string& name) {
    const std::string tail = ".json";
    if (name.size() <= tail.size()) return false;
    std::string end = name.substr(name.size() - tail.size());
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == tail;
}

// Why a scene cannot be written to path ("" when it can be tried).
std::string SceneTargetProblem(const std::string& name, const std::string& path) {
    if (name.empty()) return "give a file name";
    std::error_code error;
    if (fs::is_directory(path, error)) return "'" + name + "' is a folder";
    if (!EndsWithJson(name)) return "'" + name + "' is not a .json file name";
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty() && !fs::is_directory(folder, error))
        return "there is no folder '" + folder.string() + "'";
    return "";
}

}  // namespace

bool EditSaveSceneAs(const std::string& name, authoring::NumberStyle style, std::string* why) {
    std::string error;
    authoring::SceneDocument* document = RowDocument(&error);
    if (!document) {
        *why = "no scene to save: " + error;
        return false;
    }
    const std::string path = PathInFolder(FolderOf(document->Path()), name);
    error = SceneTargetProblem(name, path);
    if (error.empty() && !document->SaveAs(path, style, &error)) error = "not saved: " + error;
    if (!error.empty()) {
        *why = error;
        ShellNotice("Save as refused: " + error);
        return false;
    }
    SceneEdit().askReload = false;
    // The text may be written in the other style now: the world is built from it again.
    SceneEdit().rebuildPending = true;
    ShellNotice("Saved as " + path);
    return true;
}

bool EditAddPicture(const std::string& name, std::string* why) {
    if (!SceneEdit().editing) {
        *why = "press E to edit the scene";
        ShellNotice("Press E to edit the scene");
        return false;
    }
    authoring::SceneDocument* document = LoadedRowDocument();
    if (!document || document->InGroup()) {
        *why = "the scene is being edited";
        return false;
    }
    std::string error;
    PictureData picture;
    if (name.empty())
        error = "give a picture file name";
    else if (!LoadPictureFile(PathInFolder(FolderOf(document->Path()), name), &picture, &error))
        error = "'" + name + "': " + error;
    if (!error.empty()) {
        *why = error;
        ShellNotice("Add picture refused: " + error);
        return false;
    }
    // On the first selected body at its origin; with none selected, fixed in the world at the
    // cursor.
    const std::vector<int> bodies = SceneEdit().selection.Bodies();
    const int body = bodies.empty() ? -1 : bodies.front();
    const b2Vec2 centre = body >= 0 ? b2Vec2_zero : EditCursorPoint();
    const authoring::EditResult result = document->AddImage(body, name, centre);
    if (!result) {
        *why = result.message;
        ShellNotice("Add picture refused: " + result.message);
        return false;
    }
    SceneEdit().rebuildPending = true;
    // Selected alone, so that its markers and its fields are shown.
    SceneEdit().selection.Select(authoring::ItemRef::Image(result.created.front()));
    return true;
}

bool ShellSaveSceneAs(const std::string& name, const std::string& style, std::string* why) {
    authoring::NumberStyle chosen = authoring::NumberStyle::Hex;
    if (style == "decimal") {
        chosen = authoring::NumberStyle::Decimal;
    } else if (style.empty()) {
        std::string error;
        const authoring::SceneDocument* document = RowDocument(&error);
        if (document) chosen = document->Style();
    } else if (style != "hex") {
        *why = "the number style is decimal or hex, not '" + style + "'";
        return false;
    }
    return EditSaveSceneAs(name, chosen, why);
}

bool ShellAddPicture(const std::string& name, std::string* why) {
    return EditAddPicture(name, why);
}

}  // namespace skyrig
