#pragma once

// Command line of skyrig-headless:
//   skyrig-headless [--dir DIR] [--steps N] [--hz F] [--keys K@S,...] [--set NAME=VALUE]...
//                   [--click X,Y@S]... [--drag X1,Y1:X2,Y2@S]... [--edit] [--csv FILE]
//                   [--seek N@S]... [--png FILE] [--save FILE] [--record FILE]
//                   [--add-picture FILE@S]... [--save-scene-as PATH[:decimal|hex]] [SCENE.json ...]
//   skyrig-headless --help | -h

#include <string>
#include <vector>

struct KeyPress {
    unsigned char key;
    int frame;          // pressed before this frame (0 is the first)
    int special = 0;    // a special key's GLUT_KEY_* code (key is then 0), else 0
    int modifiers = 0;  // GLUT_ACTIVE_CTRL, _SHIFT and _ALT held while the key goes down and up
};

// A left click (press and release) at window pixel (x, y), origin top left.
struct Click {
    int x;
    int y;
    int frame;          // clicked before this frame, after its key presses
    int modifiers = 0;  // GLUT_ACTIVE_* held from the press to the release
};

// A left drag: pressed at (x1, y1), moved in small steps to (x2, y2) and released there.
struct Drag {
    int x1, y1, x2, y2;
    int frame;          // dragged before this frame, after its clicks
    int modifiers = 0;  // GLUT_ACTIVE_* held from the press to the release
};

// Shows the recorded step after `step` world steps in place of the live world, before a frame.
struct Seek {
    long long step;
    int frame;  // before this frame, after its drags
};

struct HeadlessOptions {
    std::string dir = ".";
    int steps = 600;
    float hz = 60.0f;
    std::vector<KeyPress> keys;
    // NAME=VALUE assignments to the shared settings, applied in order before the first frame.
    std::vector<std::string> settings;
    std::vector<Click> clicks;
    std::vector<Drag> drags;
    std::vector<Seek> seeks;
    // Start in Edit mode.
    bool edit = false;
    std::string csvPath;  // empty: no CSV
    std::string pngPath;  // empty: no picture
    // The running world after the last frame, written as a snapshot is; empty: none.
    std::string savePath;
    // Picture records added as the panel's "Picture..." popup adds them, before their frame.
    struct AddPicture {
        std::string file;
        int frame = 0;
    };
    std::vector<AddPicture> addPictures;
    // The scene saved as another file after the last frame, as the panel's "Save as..." popup
    // saves it (relative to the scene's folder); the style "decimal", "hex" or "" (the scene's).
    std::string saveSceneAs;
    std::string saveSceneAsStyle;
    // The run written as a recording file (RecordingFile.h) after the last frame; empty: none.
    std::string recordPath;
    // The recording's memory budget in MB (--record-budget); 0 leaves the default.
    int recordBudgetMB = 0;
    // Scene files: rows after the demo's, and the run starts on the first.
    std::vector<std::string> scenes;
    bool help = false;  // --help or -h: print the usage and do nothing else
};

// The usage text, for --help.
extern const char* const k_headlessUsage;

// Parses argv[1 ...]. On a bad command line returns false with a one-line reason in *error.
bool ParseHeadlessOptions(int argc, const char* const* argv, HeadlessOptions* options,
                          std::string* error);

// "X,Y@S": pixel X, Y of the window (0 <= X, Y < 10000) clicked before frame S; after the
// modifiers "ctrl+", "shift+" and "alt+" as wanted ("shift+X,Y@S").
bool ParseClick(const std::string& text, Click* click, std::string* error);
// "N@S": the recorded step after N world steps shown before frame S.
bool ParseSeek(const std::string& text, Seek* seek, std::string* error);
// "X1,Y1:X2,Y2@S", after modifiers as a click takes them: a drag before frame S.
bool ParseDrag(const std::string& text, Drag* drag, std::string* error);

// "K@S,..." where S is a frame number and K one character, a key's name (space, tab, enter,
// escape, backspace, delete; F1 to F12, HOME, END, PAGE_UP, PAGE_DOWN, INSERT, LEFT, RIGHT, UP,
// DOWN) or either of these after the modifiers "ctrl+", "shift+" and "alt+" ("ctrl+shift+z"). Ctrl
// with a letter gives the control character, Shift with a letter the capital, as the window system
// delivers them.
bool ParseKeyList(const std::string& text, std::vector<KeyPress>* keys, std::string* error);
