/*
 * Turns the headless tool's command line into a HeadlessOptions record and holds its help text.
 * ParseHeadlessOptions walks argv once and hands each option's value to a small parser for whole
 * numbers, rates, key lists, pixels, clicks, drags or seeks. List options append, so a repeated
 * --click adds a click, while single options overwrite, so a repeated --steps keeps the last.
 * Every parser returns false with a message in *error, and ParseHeadlessOptions stops at the first
 * false. Setting names and the rate's range are checked against a throwaway Settings record, so a
 * bad value fails here rather than during the run.
 */
#include "HeadlessOptions.h"

#include <GL/freeglut_std.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "SettingsFields.h"

namespace {

// Accepts only a whole decimal number from 0 to INT_MAX with nothing after it. "12" gives 12,
// while "", "12x", "-3" and a number too large for long or above INT_MAX fail and leave *value
// untouched. strtol still skips leading spaces and takes a '+', so " +7" gives 7.
bool ParseInt(const std::string& text, int* value) {
    if (text.empty()) return false;
    // errno is cleared first because strtol only sets it on overflow; a value left over from an
    // earlier call would otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long parsed = strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < 0 || parsed > INT_MAX) return false;
    *value = static_cast<int>(parsed);
    return true;
}

// Accepts only a positive finite float with nothing after it. Zero, negatives, "inf", "nan" and
// any value for which strtof sets errno all fail.
bool ParseRate(const std::string& text, float* value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const float parsed = strtof(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(parsed) || parsed <= 0.0f) return false;
    *value = parsed;
    return true;
}

// Keys by name, as the README's controls table and the window system call them.
struct KeyName {
    const char* name;
    unsigned char key;  // the character the window system delivers, or 0 for a special key
    int special;        // a special key's GLUT_KEY_* code, or 0
};
// ParseKey matches these names exactly and with case, so "F5" and "HOME" work but "f5" and "home"
// do not. A name is only looked up when the key text is longer than one character, so "F" is the
// letter.
const KeyName k_keyNames[] = {
    {"space", ' ', 0},
    {"tab", '\t', 0},
    {"enter", 13, 0},
    {"escape", 27, 0},
    {"backspace", 8, 0},
    {"delete", 127, 0},
    {"F1", 0, GLUT_KEY_F1},
    {"F2", 0, GLUT_KEY_F2},
    {"F3", 0, GLUT_KEY_F3},
    {"F4", 0, GLUT_KEY_F4},
    {"F5", 0, GLUT_KEY_F5},
    {"F6", 0, GLUT_KEY_F6},
    {"F7", 0, GLUT_KEY_F7},
    {"F8", 0, GLUT_KEY_F8},
    {"F9", 0, GLUT_KEY_F9},
    {"F10", 0, GLUT_KEY_F10},
    {"F11", 0, GLUT_KEY_F11},
    {"F12", 0, GLUT_KEY_F12},
    {"HOME", 0, GLUT_KEY_HOME},
    {"END", 0, GLUT_KEY_END},
    {"PAGE_UP", 0, GLUT_KEY_PAGE_UP},
    {"PAGE_DOWN", 0, GLUT_KEY_PAGE_DOWN},
    {"INSERT", 0, GLUT_KEY_INSERT},
    {"LEFT", 0, GLUT_KEY_LEFT},
    {"RIGHT", 0, GLUT_KEY_RIGHT},
    {"UP", 0, GLUT_KEY_UP},
    {"DOWN", 0, GLUT_KEY_DOWN},
};

struct ModifierName {
    const char* prefix;
    int bit;
};
const ModifierName k_modifierNames[] = {
    {"ctrl+", GLUT_ACTIVE_CTRL},
    {"shift+", GLUT_ACTIVE_SHIFT},
    {"alt+", GLUT_ACTIVE_ALT},
};

// Takes the modifier prefixes off `key` ("ctrl+shift+z" leaves "z"); a prefix named twice is an
// error. The last character is always the key, so "ctrl++" is Ctrl with '+'.
bool TakeModifiers(std::string* key, int* modifiers, std::string* error) {
    // Passes repeat until one strips nothing, so the prefixes may come in any order.
    // "shift+ctrl+z" loses shift+ in the first pass and ctrl+ in the second. In "ctrl+ctrl+a" the
    // second pass finds ctrl+ with its bit already set and fails.
    for (bool found = true; found;) {
        found = false;
        for (const ModifierName& m : k_modifierNames) {
            const std::string prefix = m.prefix;
            // The strict size test keeps a bare prefix as the key itself, so "shift+" is left
            // whole and later fails as an unknown key name.
            if (key->size() <= prefix.size() || key->compare(0, prefix.size(), prefix) != 0)
                continue;
            // The bit is checked against *modifiers, which may already hold bits from earlier
            // passes. On this error the bits taken before the duplicate stay set.
            if (*modifiers & m.bit) {
                *error = "modifier '" + prefix.substr(0, prefix.size() - 1) + "' named twice";
                return false;
            }
            *modifiers |= m.bit;
            key->erase(0, prefix.size());
            found = true;
        }
    }
    return true;
}

// One key, modifiers included, into `press`.
bool ParseKey(std::string key, KeyPress* press, std::string* error) {
    if (!TakeModifiers(&key, &press->modifiers, error)) return false;
    // A single character is always taken as a character, never looked up as a name.
    if (key.size() == 1) {
        unsigned char c = static_cast<unsigned char>(key[0]);
        const bool letter = std::isalpha(c) != 0;
        // Ctrl turns a letter into its control code: 'a' or 'A' gives 'A' - 'A' + 1 = 1, and 'z'
        // gives 26. Shift alone upper-cases a letter. Ctrl wins when both are held, and Alt, or
        // Shift on a non-letter such as '1', leaves the character as typed.
        if (letter && (press->modifiers & GLUT_ACTIVE_CTRL))
            c = static_cast<unsigned char>(std::toupper(c) - 'A' + 1);
        else if (letter && (press->modifiers & GLUT_ACTIVE_SHIFT))
            c = static_cast<unsigned char>(std::toupper(c));
        press->key = c;
        return true;
    }
    // Longer text must match a table name; the press takes both the key and the special code from
    // that entry.
    for (const KeyName& k : k_keyNames) {
        if (key != k.name) continue;
        press->key = k.key;
        press->special = k.special;
        return true;
    }
    *error = "bad key '" + key +
             "': expected one character or a key's name (space, tab, enter, escape, backspace, "
             "delete, F1 to F12, HOME, END, PAGE_UP, PAGE_DOWN, INSERT, LEFT, RIGHT, UP, DOWN), "
             "after ctrl+, shift+ or alt+ as wanted";
    return false;
}

}  // namespace

// Splits "K@S,K@S,..." into presses appended to *keys, each K read by ParseKey and each S a frame
// read by ParseInt. Presses parsed before a bad item stay in *keys.
bool ParseKeyList(const std::string& text, std::vector<KeyPress>* keys, std::string* error) {
    size_t start = 0;
    // The <= makes an empty text, or a trailing comma, give an empty last item that fails as
    // "expected K@S". The loop ends once start moves past the end after the last item.
    while (start <= text.size()) {
        // A comma followed by '@' is the comma key itself (",@5", "shift+,@5"), not a separator.
        size_t comma = text.find(',', start);
        // For example, in "a@1,,@2" the first comma is followed by ',' and ends "a@1". The second
        // comma is followed by '@', so the search goes on, finds no more commas, and the item is
        // ",@2", the comma key at frame 2.
        while (comma != std::string::npos && comma + 1 < text.size() && text[comma + 1] == '@')
            comma = text.find(',', comma + 1);
        if (comma == std::string::npos) comma = text.size();
        const std::string item = text.substr(start, comma - start);
        // The last '@' splits key from frame, so "@@3" is the '@' key at frame 3.
        const size_t at = item.rfind('@');
        if (at == std::string::npos) {
            *error = "bad key press '" + item + "': expected K@S";
            return false;
        }
        KeyPress press{0, 0};
        if (!ParseKey(item.substr(0, at), &press, error)) return false;
        if (!ParseInt(item.substr(at + 1), &press.frame)) {
            *error = "bad frame number in '" + item + "'";
            return false;
        }
        keys->push_back(press);
        start = comma + 1;
    }
    return true;
}

namespace {

// Pixel "X,Y" of the window.
bool ParsePixel(const std::string& text, int* x, int* y) {
    // Far beyond any window: a typo, not a pixel.
    constexpr int k_maxPixel = 9999;
    // Splits at the first comma, so "1,2,3" fails because "2,3" is not a whole number. Negatives
    // fail in ParseInt, and a coordinate above 9999 fails only after it has been written.
    const size_t comma = text.find(',');
    return comma != std::string::npos && ParseInt(text.substr(0, comma), x) &&
           ParseInt(text.substr(comma + 1), y) && *x <= k_maxPixel && *y <= k_maxPixel;
}

// The modifiers before a pointer action ("ctrl+shift+10,20@3" leaves "10,20@3").
bool TakePointerModifiers(std::string* text, int* modifiers, std::string* error) {
    // The last character is never a modifier's, so "ctrl+" alone stays an error of the action.
    std::string rest = *text;
    // TakeModifiers works on a copy, so on a duplicate prefix *text is left as given, though
    // *modifiers may already hold bits.
    if (!TakeModifiers(&rest, modifiers, error)) return false;
    *text = rest;
    return true;
}

}  // namespace

// For example, "shift+0,0:100,50@12" sets Shift, presses at (0, 0) and releases at (100, 50)
// before frame 12. A modifier error keeps TakeModifiers' message, and every other failure gives
// the usage message in why. Fields parsed before a failure stay written in *drag.
bool ParseDrag(const std::string& given, Drag* drag, std::string* error) {
    std::string text = given;
    const std::string why = "bad drag '" + given +
                            "': expected X1,Y1:X2,Y2@S (pixels from 0 to 9999, a frame), after "
                            "ctrl+, shift+ or alt+ as wanted";
    if (!TakePointerModifiers(&text, &drag->modifiers, error)) return false;
    const size_t colon = text.find(':');
    const size_t at = text.rfind('@');
    // The first colon and the last '@' bound the second pixel, and an '@' before the colon is
    // refused.
    if (colon == std::string::npos || at == std::string::npos || at < colon ||
        !ParsePixel(text.substr(0, colon), &drag->x1, &drag->y1) ||
        !ParsePixel(text.substr(colon + 1, at - colon - 1), &drag->x2, &drag->y2) ||
        !ParseInt(text.substr(at + 1), &drag->frame)) {
        *error = why;
        return false;
    }
    return true;
}

// Both the step and the frame must be whole numbers from 0 to INT_MAX. The step goes into a local
// int and is stored only after both parts parse, so a failure leaves *seek unchanged.
bool ParseSeek(const std::string& text, Seek* seek, std::string* error) {
    const size_t at = text.rfind('@');
    int step = 0;
    if (at == std::string::npos || !ParseInt(text.substr(0, at), &step) ||
        !ParseInt(text.substr(at + 1), &seek->frame)) {
        *error = "bad seek '" + text + "': expected N@S (a recorded step, a frame)";
        return false;
    }
    seek->step = step;
    return true;
}

// "ctrl+10,20@3" clicks (10, 20) with Ctrl before frame 3. The first comma and the last '@' split
// the parts, and an '@' before the comma is refused. The pixel limit is tested after parsing, so
// click->x and click->y may already be written when it fails.
bool ParseClick(const std::string& given, Click* click, std::string* error) {
    std::string text = given;
    if (!TakePointerModifiers(&text, &click->modifiers, error)) return false;
    const size_t comma = text.find(',');
    const size_t at = text.rfind('@');
    // Far beyond any window: a typo, not a click.
    constexpr int k_maxPixel = 9999;
    if (comma == std::string::npos || at == std::string::npos || at < comma ||
        !ParseInt(text.substr(0, comma), &click->x) ||
        !ParseInt(text.substr(comma + 1, at - comma - 1), &click->y) ||
        !ParseInt(text.substr(at + 1), &click->frame) || click->x > k_maxPixel ||
        click->y > k_maxPixel) {
        *error = "bad click '" + given + "': expected X,Y@S (pixels from 0 to 9999, a frame)";
        return false;
    }
    return true;
}

// The pixel and --record-budget limits this text names are the ones checked in this file; the --hz
// range comes from SetSettingByName.
const char* const k_headlessUsage =
    "usage: skyrig-headless [--dir DIR] [--steps N] [--hz F] [--keys K@S,...] "
    "[--set NAME=VALUE]... [--click X,Y@S]... [--drag X1,Y1:X2,Y2@S]... [--edit] [--csv FILE] "
    "[--seek N@S]... [--png FILE] [--save FILE] [--record FILE] [--record-budget MB] "
    "[--add-picture FILE@S]... "
    "[--save-scene-as PATH[:decimal|hex]] [SCENE.json ...]\n"
    "Runs the demo (or the first SCENE.json) for N frames (600) at F Hz (60) in a window on the\n"
    "current display; --keys presses key K before frame S (a character, a name such as space,\n"
    "tab, delete, F5 or HOME, after ctrl+, shift+ or alt+ as wanted: ctrl+shift+z) and holds\n"
    "it over that frame, as a hand does, so the panel's fields take Enter and Backspace; --click\n"
    "clicks the window at pixel (X, Y) before frame S and --drag presses at (X1, Y1), moves\n"
    "and releases at (X2, Y2) before frame S (either after ctrl+, shift+ or alt+ as wanted);\n"
    "--seek shows the recorded step after N world steps before frame S (the past, read-only;\n"
    "the keys , and . step through it, END returns to the live world);\n"
    "--edit starts in Edit mode (the scene at its start, stopped; Ctrl+S saves it); --csv\n"
    "writes a row per frame (- for standard output), --png saves the window and --save the\n"
    "world (as a snapshot is written) after the last frame; --record writes the run as a\n"
    "recording file (its start, its commands and the check values of every world step);\n"
    "--record-budget sets the memory the run's recording may hold, in MB (1 to 4096; 64), as\n"
    "the panel's \"Budget MB\" does.\n"
    "--add-picture adds a picture record of FILE before frame S, as the Edit section's\n"
    "\"Picture...\" popup does (in Edit mode: on the selected body, else fixed in the world at\n"
    "the cursor); --save-scene-as saves the scene after the last frame as the \"Save as...\"\n"
    "popup does, in decimal or hex numbers (default: the scene's own). Both take names from\n"
    "the scene's folder, as the popups do.\n"
    "Exit status: 0 done; 1 a scene could not be read or an output could not be written (the\n"
    "reason on stderr); 2 wrong usage.\n";

bool ParseHeadlessOptions(int argc, const char* const* argv, HeadlessOptions* options,
                          std::string* error) {
    // Only these options take the next argument as their value; --help, -h and --edit are flags
    // handled before this list is consulted.
    static const char* const kValueOptions[] = {
        "--dir",         "--steps",         "--hz",   "--keys",   "--set",
        "--click",       "--csv",           "--png",  "--save",   "--drag",
        "--add-picture", "--save-scene-as", "--seek", "--record", "--record-budget"};
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Help only sets a flag and parsing goes on, so a later bad argument still fails the whole
        // parse.
        if (option == "--help" || option == "-h") {
            options->help = true;
            continue;
        }
        if (option == "--edit") {
            options->edit = true;
            continue;
        }
        // Anything not starting with "--" is a scene path unless it is empty or starts with '-'.
        // So "-" and "-x" are errors, while "a.json" is appended in command-line order.
        if (option.rfind("--", 0) != 0) {
            if (option.empty() || option[0] == '-') {
                *error = "unknown argument '" + option + "'";
                return false;
            }
            options->scenes.push_back(option);
            continue;
        }
        bool known = false;
        for (const char* name : kValueOptions) known = known || option == name;
        if (!known) {
            *error = "unknown option '" + option + "'";
            return false;
        }
        // A value option given as the last argument has nothing to read. Otherwise ++i consumes
        // the value, so it is never taken as an option or a scene.
        if (i + 1 >= argc) {
            *error = "missing value after " + option;
            return false;
        }
        const std::string value = argv[++i];
        if (option == "--dir") {
            options->dir = value;
        } else if (option == "--steps") {
            if (!ParseInt(value, &options->steps)) {
                *error = "bad --steps '" + value + "': expected a whole number >= 0";
                return false;
            }
        } else if (option == "--hz") {
            // Within the panel's limits: a rate such as 1e-37 made steps so long that the world
            // went NaN.
            Settings scratch;
            std::string why;
            // ParseRate writes options->hz before the range check. The range is whatever
            // SetSettingByName accepts for "hz" on a scratch record, and a refusal fails the whole
            // parse.
            if (!ParseRate(value, &options->hz) || !SetSettingByName(&scratch, "hz", value, &why)) {
                *error = "bad --hz '" + value + "': expected a number from 5 to 200";
                return false;
            }
        } else if (option == "--keys") {
            if (!ParseKeyList(value, &options->keys, error)) return false;
        } else if (option == "--set") {
            // Checked against a scratch record now, so a bad name is a command-line error.
            Settings scratch;
            if (!SetSettingFromAssignment(&scratch, value, error)) return false;
            // The assignment is kept as text and applied again by the driver to the shell's
            // settings; the scratch record only proves that it parses.
            options->settings.push_back(value);
        } else if (option == "--click") {
            Click click{0, 0, 0};
            if (!ParseClick(value, &click, error)) return false;
            options->clicks.push_back(click);
        } else if (option == "--drag") {
            Drag drag{0, 0, 0, 0, 0};
            if (!ParseDrag(value, &drag, error)) return false;
            options->drags.push_back(drag);
        } else if (option == "--add-picture") {
            const size_t at = value.rfind('@');
            HeadlessOptions::AddPicture add;
            if (at == std::string::npos || at == 0 || !ParseInt(value.substr(at + 1), &add.frame)) {
                *error = "bad --add-picture '" + value + "': expected FILE@S";
                return false;
            }
            add.file = value.substr(0, at);
            options->addPictures.push_back(add);
        } else if (option == "--save-scene-as") {
            // A style after the last colon, when it names one; the rest is the path.
            std::string path = value;
            // "out.json:hex" gives path "out.json" and style hex, while "dir:v2.json" keeps the
            // whole text as the path because "v2.json" names no style. Without a style, the
            // saveSceneAsStyle already held is kept.
            const size_t colon = value.rfind(':');
            if (colon != std::string::npos) {
                const std::string style = value.substr(colon + 1);
                if (style == "decimal" || style == "hex") {
                    options->saveSceneAsStyle = style;
                    path = value.substr(0, colon);
                }
            }
            // ":hex" leaves an empty path here and fails.
            if (path.empty()) {
                *error = "bad --save-scene-as '" + value + "': expected PATH[:decimal|hex]";
                return false;
            }
            options->saveSceneAs = path;
        } else if (option == "--seek") {
            Seek seek{0, 0};
            if (!ParseSeek(value, &seek, error)) return false;
            options->seeks.push_back(seek);
        } else if (option == "--csv") {
            options->csvPath = value;
        } else if (option == "--png") {
            options->pngPath = value;
        } else if (option == "--save") {
            options->savePath = value;
        } else if (option == "--record") {
            options->recordPath = value;
        } else if (option == "--record-budget") {
            // ParseInt stores the number first, so the 1 to 4096 check runs on the stored value,
            // and "0" or "5000" fails.
            if (!ParseInt(value, &options->recordBudgetMB) || options->recordBudgetMB < 1 ||
                options->recordBudgetMB > 4096) {
                *error = "bad --record-budget '" + value + "': expected MB from 1 to 4096";
                return false;
            }
        } else {
            *error = "unknown option '" + option + "'";
            return false;
        }
    }
    return true;
}
