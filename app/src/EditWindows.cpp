// The Edit windows in the shell: drawn by the panel from what the shell's Edit mode gives them
// (the context's EditWindowsSource), their state kept in the shell's context.
#include "EditWindows.h"

#include <imgui.h>

namespace skyrig {

namespace {

struct EditWindowsRecord {
    EditWindowsSource source;
    EditWindowsState state;
};

EditWindowsRecord& Record() {
    return ProgramRecord<EditWindowsRecord>();
}

bool Inside(const EditRect& r, int x, int y) {
    return float(x) >= r.x0 && float(x) < r.x1 && float(y) >= r.y0 && float(y) < r.y1;
}

}  // namespace

EditWindowsSource& CurrentEditWindowsSource() {
    return Record().source;
}

EditWindowsState& CurrentEditWindowsState() {
    return Record().state;
}

bool DrawEditWindows() {
    EditWindowsRecord& record = Record();
    EditWindowsState& state = record.state;
    // Rows and fields not drawn again are gone.
    state.items.clear();
    const EditWindowsSource& source = record.source;
    if (!source.document || !source.selection) return false;
    authoring::SceneDocument& document = *source.document;
    EditSelection& selection = *source.selection;
    // The Scene window first: a value typed there is taken when a click in the Outline or the
    // Problems list ends it, before that click shows another item in its place.
    EditChanges changes = DrawSceneWindow(document, selection, state);
    changes |= DrawOutlineWindow(document, selection, state);
    changes |= DrawProblemsWindow(document, selection, state);
    if (changes.document && source.documentChanged) source.documentChanged();
    return true;
}

bool EditWindowsOver(int x, int y) {
    const auto& items = Record().state.items;
    for (const char* window : {"Outline", "Problems", "Scene"}) {
        const auto it = items.find(window);
        if (it != items.end() && Inside(it->second, x, y)) return true;
    }
    return false;
}

bool EditWindowsItemRect(const std::string& key, float* x0, float* y0, float* x1, float* y1) {
    const auto& items = Record().state.items;
    const auto it = items.find(key);
    if (it == items.end()) return false;
    *x0 = it->second.x0;
    *y0 = it->second.y0;
    *x1 = it->second.x1;
    *y1 = it->second.y1;
    return true;
}

}  // namespace skyrig
