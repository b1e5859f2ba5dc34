/*
 * Sets, lists and prints Settings fields by their text names, as used for NAME=VALUE text. Two
 * tables map each name to a member pointer and inclusive limits, whole numbers in one and floats
 * in the other, and each lookup walks the whole-number table before the float one. A value is
 * stored only after it parses completely and falls within its limits, so a refused value leaves
 * the Settings as it was and only sets the error text.
 */
#include "SettingsFields.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// One whole-number setting: its name, the member it writes and its inclusive limits.
struct IntField {
    const char* name;
    int Settings::*field;
    int min;
    int max;
};

struct FloatField {
    const char* name;
    float Settings::*field;
    float min;
    float max;
};

// Limits as the control panel keeps them; switches are 0 or 1.
const IntField k_intFields[] = {
    {"velocityIterations", &Settings::velocityIterations, 1, 500},
    {"positionIterations", &Settings::positionIterations, 0, 100},
    {"drawShapes", &Settings::drawShapes, 0, 1},
    {"drawJoints", &Settings::drawJoints, 0, 1},
    {"drawAABBs", &Settings::drawAABBs, 0, 1},
    {"drawContactPoints", &Settings::drawContactPoints, 0, 1},
    {"drawContactNormals", &Settings::drawContactNormals, 0, 1},
    {"drawContactImpulse", &Settings::drawContactImpulse, 0, 1},
    {"drawFrictionImpulse", &Settings::drawFrictionImpulse, 0, 1},
    {"drawCOMs", &Settings::drawCOMs, 0, 1},
    {"drawStats", &Settings::drawStats, 0, 1},
    {"drawProfile", &Settings::drawProfile, 0, 1},
    {"drawPictures", &Settings::drawPictures, 0, 1},
    {"enableWarmStarting", &Settings::enableWarmStarting, 0, 1},
    {"enableContinuous", &Settings::enableContinuous, 0, 1},
    {"enableSubStepping", &Settings::enableSubStepping, 0, 1},
    {"enableSleep", &Settings::enableSleep, 0, 1},
    {"pause", &Settings::pause, 0, 1},
    {"singleStep", &Settings::singleStep, 0, 1},
};

const FloatField k_floatFields[] = {
    {"hz", &Settings::hz, 5.0f, 200.0f},
};

// Base ten; the whole text must be consumed and strtol must not report overflow, so "12" passes
// while "", "12x" and "99999999999999999999" fail. Leading spaces are skipped by strtol.
bool ParseWhole(const std::string& text, long* value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    *value = strtol(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

// Like ParseWhole for floats, and also refuses infinities and NaN, which strtof can read from text
// such as "inf".
bool ParseNumber(const std::string& text, float* value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    *value = strtof(text.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(*value);
}

}  // namespace

bool SetSettingByName(Settings* settings, const std::string& name, const std::string& value,
                      std::string* error) {
    for (const IntField& f : k_intFields) {
        if (name != f.name) continue;
        long parsed = 0;
        // Limits are checked on the long before narrowing to int, so 4294967297 is refused rather
        // than wrapped into range.
        if (!ParseWhole(value, &parsed) || parsed < f.min || parsed > f.max) {
            *error = "bad value '" + value + "' for " + name + ": expected a whole number from " +
                     std::to_string(f.min) + " to " + std::to_string(f.max);
            return false;
        }
        settings->*f.field = static_cast<int>(parsed);
        return true;
    }
    for (const FloatField& f : k_floatFields) {
        if (name != f.name) continue;
        float parsed = 0.0f;
        // The error message shows the float limits cut to whole numbers, 5 to 200 for hz.
        if (!ParseNumber(value, &parsed) || parsed < f.min || parsed > f.max) {
            *error = "bad value '" + value + "' for " + name + ": expected a number from " +
                     std::to_string(static_cast<int>(f.min)) + " to " +
                     std::to_string(static_cast<int>(f.max));
            return false;
        }
        settings->*f.field = parsed;
        return true;
    }
    *error = "unknown setting '" + name + "'";
    return false;
}

bool SetSettingFromAssignment(Settings* settings, const std::string& assignment,
                              std::string* error) {
    // Splits at the first '=': "hz=6=0" gives the value "6=0", which then fails to parse; an empty
    // name is refused here, an empty value by the parser.
    const size_t equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0) {
        *error = "bad setting '" + assignment + "': expected NAME=VALUE";
        return false;
    }
    return SetSettingByName(settings, assignment.substr(0, equals), assignment.substr(equals + 1),
                            error);
}

std::vector<std::string> SettingNames() {
    std::vector<std::string> names;
    // hz is named by hand rather than read from the float table, and comes before the whole-number
    // names, which follow in table order.
    names.push_back("hz");
    for (const IntField& f : k_intFields) names.push_back(f.name);
    return names;
}

// Whole numbers print in plain decimal; a name in neither table gives an empty string.
std::string SettingValueText(const Settings& settings, const std::string& name) {
    for (const IntField& f : k_intFields)
        if (name == f.name) return std::to_string(settings.*f.field);
    for (const FloatField& f : k_floatFields) {
        if (name != f.name) continue;
        // Nine significant digits read back as the same float.
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(settings.*f.field));
        return text;
    }
    return {};
}
