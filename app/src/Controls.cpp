// The shell's keys and mouse actions: the one table the help overlay shows and the README's
// controls tables repeat word for word (a test compares them).
#include "Shell.h"
#include "Test.h"

namespace skyrig {

// Each row pairs a key as shown with what it does, and the rows keep their listed order; any
// wording change here needs the same change in the README's table.
const std::vector<Control>& ShellKeyControls() {
    // A function-local static is built once on the first call, with thread-safe initialisation by
    // the language, and lives until the program ends, so the returned reference never dangles.
    static const std::vector<Control> keys = {
        {"ESC", "close an open list, else quit (exit status 0)"},
        {"z / x", "zoom out / in by 10 %, between 0.02 and 20"},
        {"r", "restart the running test (view kept)"},
        {"e", "Edit mode: the scene at its start, stopped; again: run it"},
        {"space", "launch a bomb from a random place above the scene"},
        {"p", "pause / resume"},
        {"[ / ]", "previous / next test in the list"},
        {"arrows", "pan the view by half a unit (Edit mode: nudge the selection 0.1 m)"},
        {"Shift + arrow", "Edit mode: nudge the selection 1 m"},
        {"Ctrl + arrow", "shift the world origin by two units (the view stays)"},
        {"HOME", "back to the start view: centre (0, 20), zoom 1"},
        {"Tab", "select the next body (in file order)"},
        {"Ctrl + S", "save the scene to its file"},
        {"Ctrl + Shift + S", "save a snapshot of the running world"},
        {"Ctrl + Z", "Edit mode: undo"},
        {"Ctrl + Y", "Edit mode: redo (Ctrl + Shift + Z too)"},
        {"Ctrl + D", "Edit mode: duplicate the selection"},
        {"Delete", "Edit mode: remove the selection"},
        {"b / c / l", "Edit mode: add a box / circle / edge at the cursor"},
        {"j / w / t", "Edit mode: join two selected: revolute at the cursor, weld, distance"},
        {", / .", "paused or in the past: one recorded step back / forward (Shift: ten)"},
        {"END", "leave the past: back to the live world"},
        {"Ctrl + R", "in the past: run from the step shown (the rest is dropped)"},
        {"F1", "show / hide this help"},
        {"F5", "a scene: read its file again now"},
        {"F12", "save the window as a PNG picture in the current folder"},
    };
    // Callers get a reference, not a copy, and the const vector cannot be changed through it.
    return keys;
}

// The mouse rows follow the key table's pattern, but rows for Edit mode only carry an "Edit:"
// prefix in the name column, where the key table says it in the description.
const std::vector<Control>& ShellMouseControls() {
    // Built once on first use, like the key table.
    static const std::vector<Control> mouse = {
        {"left click", "select the body under the cursor (empty space: none)"},
        {"left drag", "drag a dynamic body on a spring (Edit mode: move the selection)"},
        {"Shift + left drag", "aim a bomb: from the press, away from the release"},
        {"Edit: Shift + drag", "turn the selection about the pressed body's origin"},
        {"Edit: Ctrl + drag", "snap to 0.1 m, turning to 15 degrees"},
        {"Edit: Shift + click", "add the body to the selection, or take it out"},
        {"right drag", "pan: the grabbed point stays under the cursor"},
        {"wheel", "zoom by 10 % around the point under the cursor"},
    };
    return mouse;
}

}  // namespace skyrig
