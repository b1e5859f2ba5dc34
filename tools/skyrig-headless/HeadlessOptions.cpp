#include "HeadlessOptions.h"

#include <GL/freeglut_std.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "SettingsFields.h"

namespace {

bool ParseInt(const std::string& text, int* value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long parsed = strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < 0 || parsed > INT_MAX) return false;
    *value = static_cast<int>(parsed);
    return true;
}

bool ParseRate(const std::string& text, float* value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const float parsed = strtof(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(parsed) || parsed <= 0.0f) return false;
    *value = parsed;
    return true;
}

// Special keys by the names the README's controls table uses.
struct SpecialKeyName {
    const char* name;
    int code;
};
const SpecialKeyName k_specialKeys[] = {
    {"F1", GLUT_KEY_F1},     {"F12", GLUT_KEY_F12},     {"HOME", GLUT_KEY_HOME},
    {"LEFT", GLUT_KEY_LEFT}, {"RIGHT", GLUT_KEY_RIGHT}, {"UP", GLUT_KEY_UP},
    {"DOWN", GLUT_KEY_DOWN},
};

int SpecialKeyCode(const std::string& name) {
    for (const SpecialKeyName& k : k_specialKeys)
        if (name == k.name) return k.code;
    return 0;
}

}  // namespace

bool ParseKeyList(const std::string& text, std::vector<KeyPress>* keys, std::string* error) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string item = text.substr(start, comma - start);
        const size_t at = item.rfind('@');
        if (at == std::string::npos) {
            *error = "bad key press '" + item + "': expected K@S";
            return false;
        }
        const std::string key = item.substr(0, at);
        KeyPress press{0, 0};
        if (key == "space") {
            press.key = ' ';
        } else if (key.size() == 1) {
            press.key = static_cast<unsigned char>(key[0]);
        } else if ((press.special = SpecialKeyCode(key)) == 0) {
            *error = "bad key '" + key +
                     "': expected one character, 'space', F1, F12, HOME, LEFT, RIGHT, UP or DOWN";
            return false;
        }
        if (!ParseInt(item.substr(at + 1), &press.frame)) {
            *error = "bad frame number in '" + item + "'";
            return false;
        }
        keys->push_back(press);
        start = comma + 1;
    }
    return true;
}

bool ParseClick(const std::string& text, Click* click, std::string* error) {
    const size_t comma = text.find(',');
    const size_t at = text.rfind('@');
    // Far beyond any window: a typo, not a click.
    constexpr int k_maxPixel = 9999;
    if (comma == std::string::npos || at == std::string::npos || at < comma ||
        !ParseInt(text.substr(0, comma), &click->x) ||
        !ParseInt(text.substr(comma + 1, at - comma - 1), &click->y) ||
        !ParseInt(text.substr(at + 1), &click->frame) || click->x > k_maxPixel ||
        click->y > k_maxPixel) {
        *error = "bad click '" + text + "': expected X,Y@S (pixels from 0 to 9999, a frame)";
        return false;
    }
    return true;
}

const char* const k_headlessUsage =
    "usage: skyrig-headless [--dir DIR] [--steps N] [--hz F] [--keys K@S,...] "
    "[--set NAME=VALUE]... [--click X,Y@S]... [--csv FILE] [--png FILE] [SCENE.json ...]\n"
    "Runs the demo (or the first SCENE.json) for N frames (600) at F Hz (60) in a window on the\n"
    "current display; --csv writes a row per frame (- for standard output), --png saves the\n"
    "window after the last frame; --click clicks the window at pixel (X, Y) before frame S.\n"
    "Exit status: 0 done; 1 a scene could not be read or an output could not be written (the\n"
    "reason on stderr); 2 wrong usage.\n";

bool ParseHeadlessOptions(int argc, const char* const* argv, HeadlessOptions* options,
                          std::string* error) {
    static const char* const kValueOptions[] = {"--dir", "--steps", "--hz",  "--keys",
                                                "--set", "--click", "--csv", "--png"};
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            options->help = true;
            continue;
        }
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
            options->settings.push_back(value);
        } else if (option == "--click") {
            Click click{0, 0, 0};
            if (!ParseClick(value, &click, error)) return false;
            options->clicks.push_back(click);
        } else if (option == "--csv") {
            options->csvPath = value;
        } else if (option == "--png") {
            options->pngPath = value;
        } else {
            *error = "unknown option '" + option + "'";
            return false;
        }
    }
    return true;
}
