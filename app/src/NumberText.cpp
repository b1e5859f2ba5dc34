/*
 * Reads typed text as a float or as a bounded long. Blanks are trimmed, any character outside the
 * kind's set is refused before strtof or strtol runs, and the conversion must use up the whole
 * text. A failure writes a reason quoting the untrimmed text into `why` and leaves `value`
 * untouched.
 */
#include "NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string Trimmed(const std::string& text) {
    const char* blanks = " \t";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// strtof and strtol also read "inf", "nan" and hexadecimal floats, which no field shows.
bool OnlyOf(const std::string& text, const char* allowed) {
    return text.find_first_not_of(allowed) == std::string::npos;
}

}  // namespace

bool ReadFloatText(const std::string& text, float* value, std::string* why) {
    const std::string t = Trimmed(text);
    char* end = nullptr;
    errno = 0;
    // Empty text or a foreign character skips strtof, so `end` stays null and the next check
    // refuses it: "inf" has an 'i' and fails there.
    const float f = t.empty() || !OnlyOf(t, "0123456789+-.eE") ? 0.0f : strtof(t.c_str(), &end);
    if (end == nullptr || end == t.c_str() || *end != '\0') {
        *why = Quoted(text) + " is not a number";
        return false;
    }
    // A result too small for a float rounds to it (or to 0); one too large has no float.
    if (!std::isfinite(f) || (errno == ERANGE && std::fabs(f) > 1.0f)) {
        *why = Quoted(text) + " is too large a number";
        return false;
    }
    *value = f;
    return true;
}

bool ReadIntegerText(const std::string& text, long lowest, long highest, bool hexadecimal,
                     long* value, std::string* why) {
    std::string t = Trimmed(text);
    // The hexadecimal set has no sign, so "-1" is refused as hexadecimal; only the prefix is
    // stripped.
    if (hexadecimal && (t.rfind("0x", 0) == 0 || t.rfind("0X", 0) == 0)) t = t.substr(2);
    const char* digits = hexadecimal ? "0123456789abcdefABCDEF" : "0123456789+-";
    char* end = nullptr;
    errno = 0;
    const long v =
        t.empty() || !OnlyOf(t, digits) ? 0 : strtol(t.c_str(), &end, hexadecimal ? 16 : 10);
    // ERANGE here means the text was beyond a long, which is then refused like a value outside the
    // bounds.
    if (end == nullptr || end == t.c_str() || *end != '\0' || errno == ERANGE || v < lowest ||
        v > highest) {
        char range[64];
        if (hexadecimal)
            snprintf(range, sizeof range, "a hexadecimal number from %lX to %lX", lowest, highest);
        else
            snprintf(range, sizeof range, "a whole number from %ld to %ld", lowest, highest);
        *why = Quoted(text) + " is not " + range;
        return false;
    }
    *value = v;
    return true;
}
