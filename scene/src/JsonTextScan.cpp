/*
 * Makes one pass over raw JSON text before any parse, counting values, recording the deepest
 * bracket nesting and clearing readAlike on a NUL byte, a comment before a colon or between an
 * empty array's brackets, or a lone carriage return inside a line comment. A constant table sorts
 * the bytes so that white space and plain token bytes cost one look-up, and strings and comments
 * are stepped over so that their brackets and commas are not counted.
 */
#include "JsonTextScan.h"

#include <cstdint>

namespace worldsnap {

namespace {

// What each byte means to the scan; everything else is part of a plain token.
enum ByteClass : uint8_t { kPlain, kSpace, kSpecial };

struct ByteClasses {
    uint8_t of[256];
    constexpr ByteClasses() : of() {
        const char spaces[] = " \t\n\r";
        const char specials[] = "\"/,{[}]:";
        // The bound i + 1 leaves out each literal's terminating NUL.
        for (size_t i = 0; i + 1 < sizeof spaces; ++i) of[static_cast<uint8_t>(spaces[i])] = kSpace;
        for (size_t i = 0; i + 1 < sizeof specials; ++i)
            of[static_cast<uint8_t>(specials[i])] = kSpecial;
        // NUL reaches the switch wherever it stands, outside strings too.
        of[0] = kSpecial;
    }
};
constexpr ByteClasses kClasses;

}  // namespace

JsonTextScan scanJsonText(const char* text, size_t n) {
    JsonTextScan scan;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    size_t depth = 0;
    // The last byte outside strings, comments and white space, and whether a comment came
    // after it.
    unsigned char last = '\0';
    bool commentSinceLast = false;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = p[i];
        const uint8_t kind = kClasses.of[c];
        if (kind == kSpace) continue;
        if (kind == kSpecial) {
            switch (c) {
                case '\0':
                    scan.readAlike = false;
                    break;
                case '"':
                    // Stops on the closing quote and steps over each escaped byte; an unclosed
                    // string runs to the end.
                    for (++i; i < n && p[i] != '"'; ++i) {
                        if (p[i] == '\\') ++i;
                        if (i < n && p[i] == '\0') scan.readAlike = false;
                    }
                    break;
                case '/':
                    if (i + 1 < n && p[i + 1] == '/') {
                        for (; i < n && p[i] != '\n'; ++i) {
                            if (p[i] == '\0') scan.readAlike = false;
                            if (p[i] == '\r' && i + 1 < n && p[i + 1] != '\n')
                                scan.readAlike = false;
                        }
                        commentSinceLast = true;
                        // last keeps the byte before the comment.
                        continue;
                    }
                    if (i + 1 < n && p[i + 1] == '*') {
                        i += 2;
                        for (; i + 1 < n && !(p[i] == '*' && p[i + 1] == '/'); ++i)
                            if (p[i] == '\0') scan.readAlike = false;
                        // Lands on the closing '/', which the loop's ++i passes; an unclosed
                        // comment ends the scan.
                        ++i;
                        commentSinceLast = true;
                        continue;
                    }
                    break;
                case ',':
                    // Each comma and each opening bracket counts one: "[1,2,3]" gives 3.
                    ++scan.values;
                    break;
                case '{':
                case '[':
                    ++scan.values;
                    if (++depth > scan.depth) scan.depth = depth;
                    break;
                case '}':
                case ']':
                    // Never goes below zero, whatever stray closers come.
                    if (depth > 0) --depth;
                    if (c == ']' && last == '[' && commentSinceLast) scan.readAlike = false;
                    break;
                case ':':
                    if (commentSinceLast) scan.readAlike = false;
                    break;
                default:
                    break;
            }
        }
        last = c;
        commentSinceLast = false;
    }
    return scan;
}

}  // namespace worldsnap
