#include "ShortestDecimals.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace worldsnap {

namespace {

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
    char buffer[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buffer, nullptr) == f) break;
    }
    return buffer;  // nine significant digits always read back exactly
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
