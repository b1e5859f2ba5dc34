#include "JsonValueCount.h"

namespace worldsnap {

size_t countJsonValues(const std::string& text) {
    size_t count = 1;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < n && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            i += 2;
            while (i + 1 < n && !(text[i] == '*' && text[i + 1] == '/')) ++i;
            ++i;
        } else if (c == ',' || c == '{' || c == '[') {
            ++count;
        }
    }
    return count;
}

}  // namespace worldsnap
