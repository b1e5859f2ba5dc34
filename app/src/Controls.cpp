// The shell's keys and mouse actions: the one table the help overlay shows and the README's
// controls tables repeat word for word (a test compares them).
#include "Shell.h"
#include "Test.h"

namespace skyrig {

const std::vector<Control>& ShellKeyControls() {
    static const std::vector<Control> keys = {
        {"ESC", "close an open list, else quit (exit status 0)"},
        {"z / x", "zoom out / in by 10 %, between 0.02 and 20"},
        {"r", "restart the running test (view kept)"},
        {"space", "launch a bomb from a random place above the scene"},
        {"p", "pause / resume"},
        {"[ / ]", "previous / next test in the list"},
        {"arrows", "pan the view by half a unit"},
        {"Ctrl + arrow", "shift the world origin by two units (the view stays)"},
        {"HOME", "back to the start view: centre (0, 20), zoom 1"},
        {"Tab", "select the next body (in file order)"},
        {"Ctrl + S", "save a snapshot of the running world"},
        {"F1", "show / hide this help"},
        {"F5", "a scene: read its file again now"},
        {"F12", "save the window as a PNG picture in the current folder"},
    };
    return keys;
}

const std::vector<Control>& ShellMouseControls() {
    static const std::vector<Control> mouse = {
        {"left click", "select the body under the cursor (empty space: none)"},
        {"left drag", "drag a dynamic body on a spring (mouse joint)"},
        {"Shift + left drag", "aim a bomb: from the press, away from the release"},
        {"right drag", "pan: the grabbed point stays under the cursor"},
        {"wheel", "zoom by 10 % around the point under the cursor"},
    };
    return mouse;
}

}  // namespace skyrig
