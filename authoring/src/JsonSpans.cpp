/*
 * A recursive-descent parser that builds a Node tree in which every value records its [begin, end)
 * offsets into the text it was read from. The file also provides look-ups over that tree and a
 * string quoter. SpanParser holds a reference to the text and one cursor p_ that every method
 * moves forward. Each method returns false on error after Fail stores a reason, and Parse joins
 * that reason with the cursor's offset into the error message. Value dispatches on the first
 * character after whitespace and comments, and Object and Array call Value back one level deeper,
 * so kMaxDepth caps the recursion.
 */
#include "JsonSpans.h"

#include <cstdint>

namespace authoring {

namespace {

// Deeper nesting than any scene has; bounds the recursion on hostile text.
constexpr int kMaxDepth = 512;

class SpanParser {
public:
    // Only a reference to text is kept, so the string must outlive the parser; ParseSpans uses it
    // within one expression.
    explicit SpanParser(const std::string& text) : t_(text) {}

    // The reported offset is where the cursor stood when the failing check ran: for "[1,]", Value
    // reaches ']' at offset 3, Literal fails, and the error is "at offset 3: a value expected".
    bool Parse(Node& root, std::string* error) {
        if (!Value(root, 0)) {
            if (error) *error = "at offset " + std::to_string(p_) + ": " + why_;
            return false;
        }
        return true;
    }

private:
    // Stores a string literal as the reason and returns false, so callers can write return
    // Fail(...) in one step.
    bool Fail(const char* why) {
        why_ = why;
        return false;
    }

    // Whitespace and comments.
    bool Skip() {
        // A line comment stops at its newline, which the next pass consumes as whitespace; one at
        // the very end of the text just runs to the end.
        while (p_ < t_.size()) {
            const char c = t_[p_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++p_;
            } else if (c == '/' && p_ + 1 < t_.size() && t_[p_ + 1] == '/') {
                while (p_ < t_.size() && t_[p_] != '\n') ++p_;
            } else if (c == '/' && p_ + 1 < t_.size() && t_[p_ + 1] == '*') {
                const size_t close = t_.find("*/", p_ + 2);
                if (close == std::string::npos) return Fail("unterminated comment");
                p_ = close + 2;
            } else {
                break;
            }
        }
        return true;
    }

    bool Value(Node& n, int depth) {
        // The root is depth 0 and each container adds one, so a value nested inside 513 containers
        // fails here.
        if (depth > kMaxDepth) return Fail("nesting too deep");
        if (!Skip()) return false;
        if (p_ >= t_.size()) return Fail("a value expected");
        // begin is set after comments and whitespace, so a span starts at the value's first
        // character; end is set even when the value fails.
        n.begin = p_;
        const char c = t_[p_];
        bool ok;
        if (c == '{') {
            ok = Object(n, depth);
        } else if (c == '[') {
            ok = Array(n, depth);
        } else if (c == '"') {
            // The kind is set before reading, so a node that fails part-way still carries String
            // or Number; Object and Array set their own kind.
            n.kind = NodeKind::String;
            ok = String(n.str);
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            n.kind = NodeKind::Number;
            ok = Number();
        } else {
            ok = Literal(n);
        }
        n.end = p_;
        return ok;
    }

    // Matches a prefix only: "nullx" takes null and leaves "x" for the caller, which then fails on
    // the next expected token, or at the root leaves it as trailing text.
    bool Literal(Node& n) {
        struct Word {
            const char* text;
            NodeKind kind;
        };
        for (const Word& w : {Word{"true", NodeKind::True}, Word{"false", NodeKind::False},
                              Word{"null", NodeKind::Null}}) {
            const std::string word(w.text);
            if (t_.compare(p_, word.size(), word) == 0) {
                n.kind = w.kind;
                p_ += word.size();
                return true;
            }
        }
        return Fail("a value expected");
    }

    bool Digits() {
        const size_t start = p_;
        while (p_ < t_.size() && t_[p_] >= '0' && t_[p_] <= '9') ++p_;
        return p_ > start;
    }

    // Follows the JSON number grammar except that a run of leading zeros passes Digits; "-0.5e+3"
    // is accepted and "1." fails after the point.
    bool Number() {
        if (t_[p_] == '-') ++p_;
        if (!Digits()) return Fail("digits expected");
        if (p_ < t_.size() && t_[p_] == '.') {
            ++p_;
            if (!Digits()) return Fail("digits expected after '.'");
        }
        if (p_ < t_.size() && (t_[p_] == 'e' || t_[p_] == 'E')) {
            ++p_;
            if (p_ < t_.size() && (t_[p_] == '+' || t_[p_] == '-')) ++p_;
            if (!Digits()) return Fail("digits expected in the exponent");
        }
        return true;
    }

    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // The length is checked first so the loop can read four characters without bounds checks; on a
    // bad digit the cursor is already past it.
    bool Hex4(uint32_t& out) {
        if (p_ + 4 > t_.size()) return Fail("four hexadecimal digits expected");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const int d = HexDigit(t_[p_++]);
            if (d < 0) return Fail("four hexadecimal digits expected");
            out = out * 16 + static_cast<uint32_t>(d);
        }
        return true;
    }

    // UTF-8 encoding by code point size: 0xE9 is below 0x800 and gives 0xC3 0xA9; a joined
    // surrogate pair reaches the four-byte branch.
    static void AppendUtf8(uint32_t cp, std::string& out) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Decodes into out while moving the cursor past the closing quote; any byte other than a
    // backslash or quote is copied as it is, UTF-8 included.
    bool String(std::string& out) {
        ++p_;  // the opening quote
        while (p_ < t_.size()) {
            const char c = t_[p_++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last character leaves the loop and ends in the
            // unterminated-string failure.
            if (p_ >= t_.size()) break;
            const char e = t_[p_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    uint32_t cp;
                    if (!Hex4(cp)) return false;
                    if (cp >= 0xD800 && cp < 0xDC00 && t_.compare(p_, 2, "\\u") == 0) {
                        p_ += 2;
                        uint32_t low;
                        if (!Hex4(low)) return false;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(cp, out);
                    break;
                }
                default:
                    return Fail("an unknown escape in a string");
            }
        }
        return Fail("unterminated string");
    }

    // The empty object is handled before the loop, so a '}' right after a ',' is rejected as a
    // missing key.
    bool Object(Node& n, int depth) {
        n.kind = NodeKind::Object;
        ++p_;
        if (!Skip()) return false;
        if (p_ < t_.size() && t_[p_] == '}') {
            ++p_;
            return true;
        }
        while (true) {
            if (!Skip()) return false;
            if (p_ >= t_.size() || t_[p_] != '"') return Fail("a key expected");
            Member m;
            // The key span includes both quotes, because String starts on the opening quote and
            // stops just after the closing one.
            m.keyBegin = p_;
            if (!String(m.key)) return false;
            m.keyEnd = p_;
            if (!Skip()) return false;
            if (p_ >= t_.size() || t_[p_] != ':') return Fail("':' expected");
            ++p_;
            if (!Value(m.value, depth + 1)) return false;
            // Members are appended in text order with duplicates kept; FindMember's backward
            // search makes the last one win.
            n.members.push_back(std::move(m));
            if (!Skip()) return false;
            if (p_ < t_.size() && t_[p_] == ',') {
                ++p_;
                continue;
            }
            if (p_ < t_.size() && t_[p_] == '}') {
                ++p_;
                return true;
            }
            return Fail("',' or '}' expected");
        }
    }

    bool Array(Node& n, int depth) {
        n.kind = NodeKind::Array;
        ++p_;
        if (!Skip()) return false;
        if (p_ < t_.size() && t_[p_] == ']') {
            ++p_;
            return true;
        }
        while (true) {
            // Each element is parsed into a local Node and then moved into elements.
            Node element;
            if (!Value(element, depth + 1)) return false;
            n.elements.push_back(std::move(element));
            if (!Skip()) return false;
            if (p_ < t_.size() && t_[p_] == ',') {
                ++p_;
                continue;
            }
            if (p_ < t_.size() && t_[p_] == ']') {
                ++p_;
                return true;
            }
            return Fail("',' or ']' expected");
        }
    }

    // p_ is the one cursor every method reads and advances; why_ is the reason last passed to
    // Fail.
    const std::string& t_;
    size_t p_ = 0;
    const char* why_ = "";
};

}  // namespace

bool ParseSpans(const std::string& text, Node& root, std::string* error) {
    // root is reset first so a reused Node keeps no members or elements from an earlier parse.
    root = Node();
    return SpanParser(text).Parse(root, error);
}

const Member* FindMember(const Node& object, const std::string& key) {
    if (object.kind != NodeKind::Object) return nullptr;
    // Searching from the back makes the last of duplicate keys win.
    for (auto it = object.members.rbegin(); it != object.members.rend(); ++it)
        if (it->key == key) return &*it;
    return nullptr;
}

const Node* Find(const Node& object, const std::string& key) {
    const Member* m = FindMember(object, key);
    return m ? &m->value : nullptr;
}

// Counts elements up to the first null: [a, b, null, c] gives 2; a non-array gives 0.
size_t EntryCount(const Node& array) {
    if (array.kind != NodeKind::Array) return 0;
    size_t n = 0;
    while (n < array.elements.size() && array.elements[n].kind != NodeKind::Null) ++n;
    return n;
}

std::string Quote(const std::string& s) {
    static const char* kHex = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // The unsigned cast keeps bytes of 0x80 and above, which are negative as char, out
                // of this branch.
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += kHex[(c >> 4) & 0xF];
                    out += kHex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

}  // namespace authoring
