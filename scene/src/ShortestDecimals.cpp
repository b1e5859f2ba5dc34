#include "ShortestDecimals.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace worldsnap {

namespace {

// Decimal exponents written in plain notation (10.0, 0.001); beyond them exponent notation keeps
// numbers short (1e+17, 1e-45).
constexpr int kPlainLowest = -5;
constexpr int kPlainHighest = 16;

bool isNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Length of the string literal or comment starting at text[i], or 0 when none starts there.
size_t skippedLength(const std::string& text, size_t i) {
    if (text[i] == '"') {
        size_t j = i + 1;
        while (j < text.size() && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
        return (j < text.size() ? j + 1 : text.size()) - i;
    }
    if (text.compare(i, 2, "//") == 0) {
        const size_t end = text.find('\n', i);
        return (end == std::string::npos ? text.size() : end) - i;
    }
    if (text.compare(i, 2, "/*") == 0) {
        const size_t end = text.find("*/", i + 2);
        return (end == std::string::npos ? text.size() : end + 2) - i;
    }
    return 0;
}

}  // namespace

std::string shortestDecimal(float f) {
    // The fewest significant digits that read back to f, found in exponent form.
    char buffer[32];
    int digits = 1;
    for (; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(f));
        if (std::strtof(buffer, nullptr) == f) break;
    }
    if (digits > 9) digits = 9;  // nine significant digits always read back exactly
    const char* e = std::strchr(buffer, 'e');
    const int exponent = std::atoi(e + 1);
    if (exponent < kPlainLowest || exponent > kPlainHighest) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(f));
        return buffer;
    }
    // Plain notation: the same digits around a decimal point, with zeros to fill.
    std::string mantissa;
    for (const char* c = buffer; c != e; ++c)
        if (*c >= '0' && *c <= '9') mantissa += *c;
    std::string out = f < 0 ? "-" : "";
    const int pointAfter = exponent + 1;  // digits before the decimal point
    if (pointAfter <= 0) {
        out += "0." + std::string(static_cast<size_t>(-pointAfter), '0') + mantissa;
    } else if (static_cast<size_t>(pointAfter) >= mantissa.size()) {
        out += mantissa + std::string(static_cast<size_t>(pointAfter) - mantissa.size(), '0');
    } else {
        out += mantissa.substr(0, static_cast<size_t>(pointAfter)) + "." +
               mantissa.substr(static_cast<size_t>(pointAfter));
    }
    return out;
}

std::string shortenFloatReals(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (const size_t skip = skippedLength(text, i)) {
            out.append(text, i, skip);
            i += skip;
            continue;
        }
        const char c = text[i];
        if (!(c == '-' || (c >= '0' && c <= '9'))) {
            out += c;
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && isNumberChar(text[end])) ++end;
        const std::string token = text.substr(i, end - i);
        i = end;
        const bool real = token.find_first_of(".eE") != std::string::npos;
        const double value = std::strtod(token.c_str(), nullptr);
        const float single = static_cast<float>(value);
        if (!real || static_cast<double>(single) != value) {
            out += token;
            continue;
        }
        std::string shortest = shortestDecimal(single);
        if (shortest.find_first_of(".e") == std::string::npos) shortest += ".0";
        out += shortest;
    }
    return out;
}

}  // namespace worldsnap
