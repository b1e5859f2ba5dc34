/*
 * SceneText keeps the scene's JSON text together with a span tree of it (root_). Every change is a
 * splice of the text followed by a full re-parse, so the tree always matches the current text.
 * Values are addressed by JsonPath, a list of keys and array indices that Resolve walks; getters
 * convert through NumberText and fall back when any step is missing. Setters rewrite only the span
 * of the value they change, keeping the number style, key separator and indentation unit that
 * Reset learns from the file. A splice that would not parse is put back and sets broken_. Nodes
 * from Resolve live inside root_, which every successful splice replaces, so they must be looked
 * up again after any write.
 */
#include "SceneText.h"

#include <cstring>

#include "NumberText.h"

namespace authoring {

JsonPath Append(JsonPath path, const PathStep& step) {
    path.push_back(step);
    return path;
}

// Each path mixes keys and indices; Resolve treats a step with a negative index as a key.
JsonPath BodyPath(int body) {
    return {"body", body};
}
JsonPath FixturePath(int body, int fixture) {
    return {"body", body, "fixture", fixture};
}
JsonPath JointPath(int joint) {
    return {"joint", joint};
}
JsonPath ImagePath(int image) {
    return {"image", image};
}

// Print writes a Raw value's text verbatim, with no escaping or layout.
OutValue OutValue::Raw(std::string text) {
    OutValue v;
    v.raw = std::move(text);
    return v;
}

OutValue OutValue::Object(bool oneLine) {
    OutValue v;
    v.kind = Kind::Object;
    v.oneLine = oneLine;
    return v;
}

OutValue OutValue::Array(bool oneLine) {
    OutValue v;
    v.kind = Kind::Array;
    v.oneLine = oneLine;
    return v;
}

// Add and Push return the value itself so calls chain; Print writes members and elements in the
// order they were added.
OutValue& OutValue::Add(const std::string& key, OutValue value) {
    members.emplace_back(key, std::move(value));
    return *this;
}

OutValue& OutValue::Push(OutValue value) {
    elements.push_back(std::move(value));
    return *this;
}

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Compares bit patterns, so -0 differs from 0; the setters use it to skip writes that would change
// nothing.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Keys whose strings are text, never float bits.
bool TextKey(const std::string& key) {
    return key == "name" || key == "file" || key == "type";
}

bool IsHexDigits(const std::string& s) {
    if (s.size() != 8) return false;
    for (const char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

// The file is in Hex style when any string of exactly eight hex digits appears outside name, file
// and type members; strings in arrays count whatever the key. So a name of "12345678" alone does
// not make a file hex.
bool AnyHexFloat(const Node& n) {
    if (n.kind == NodeKind::Object) {
        for (const Member& m : n.members) {
            if (m.value.kind == NodeKind::String) {
                if (!TextKey(m.key) && IsHexDigits(m.value.str)) return true;
            } else if (AnyHexFloat(m.value)) {
                return true;
            }
        }
    } else if (n.kind == NodeKind::Array) {
        for (const Node& e : n.elements) {
            if (e.kind == NodeKind::String ? IsHexDigits(e.str) : AnyHexFloat(e)) return true;
        }
    }
    return false;
}

}  // namespace

NumberStyle DetectStyle(const std::string&, const Node& root) {
    return AnyHexFloat(root) ? NumberStyle::Hex : NumberStyle::Decimal;
}

bool SceneText::Reset(std::string text, std::string* error) {
    text_ = std::move(text);
    // broken_ is cleared first, so a new text starts unbroken.
    broken_ = false;
    if (!Parse(error)) return false;
    style_ = DetectStyle(text_, root_);
    // The file's own key separator and indentation unit, from its first member.
    separator_ = " : ";
    unit_ = "   ";
    if (root_.kind == NodeKind::Object && !root_.members.empty()) {
        const Member& first = root_.members.front();
        // The separator is the exact text between the first key and its value, such as ": " or " :
        // ". It is kept only if it contains the colon, stays on one line and holds no comment.
        const std::string sep = text_.substr(first.keyEnd, first.value.begin - first.keyEnd);
        if (sep.find(':') != std::string::npos && sep.find('\n') == std::string::npos &&
            sep.find('/') == std::string::npos)
            separator_ = sep;
        // The unit is the first key's line indentation, taken only when the root's own line is not
        // indented and the key is on a later line; a one-line file keeps the default.
        const std::string indent = IndentOfLine(first.keyBegin);
        if (!indent.empty() && IndentOfLine(root_.begin).empty() &&
            text_.rfind('\n', first.keyBegin) != std::string::npos &&
            text_.rfind('\n', first.keyBegin) > root_.begin)
            unit_ = indent;
    }
    return true;
}

bool SceneText::Parse(std::string* error) {
    // Parses into a temporary, so root_ is replaced only when the whole text parses.
    Node parsed;
    if (!ParseSpans(text_, parsed, error)) return false;
    root_ = std::move(parsed);
    return true;
}

// On failure the inserted text is swapped back for what was removed, leaving text_ byte for byte
// as before; root_ was never replaced, so it still matches.
bool SceneText::Splice(size_t pos, size_t length, const std::string& with) {
    const std::string removed = text_.substr(pos, length);
    text_.replace(pos, length, with);
    if (Parse(nullptr)) return true;
    text_.replace(pos, with.size(), removed);
    // broken_ stays set until the next Reset.
    broken_ = true;
    return false;
}

const Node* SceneText::Resolve(const JsonPath& path) const {
    const Node* node = &root_;
    for (const PathStep& step : path) {
        // A key step on a non-object finds nothing, because Find returns null for non-objects. An
        // index step needs an array and an in-range index, so it can reach null elements past
        // EntryCount.
        if (step.index < 0) {
            node = Find(*node, step.key);
        } else if (node->kind == NodeKind::Array &&
                   static_cast<size_t>(step.index) < node->elements.size()) {
            node = &node->elements[static_cast<size_t>(step.index)];
        } else {
            node = nullptr;
        }
        if (!node) return nullptr;
    }
    return node;
}

size_t SceneText::Entries(const char* arrayKey) const {
    const Node* array = Find(root_, arrayKey);
    return array ? EntryCount(*array) : 0;
}

size_t SceneText::FixtureEntries(int body) const {
    const Node* fixtures = Resolve(Append(BodyPath(body), "fixture"));
    return fixtures ? EntryCount(*fixtures) : 0;
}

bool SceneText::GetFloat(const JsonPath& object, const std::string& key, float& out) const {
    const Node* o = Resolve(object);
    const Node* v = o ? Find(*o, key) : nullptr;
    return v && FloatOf(text_, *v, out);
}

float SceneText::FloatOr(const JsonPath& object, const std::string& key, float fallback) const {
    float f;
    return GetFloat(object, key, f) ? f : fallback;
}

b2Vec2 SceneText::VectorOr(const JsonPath& object, const std::string& key, b2Vec2 fallback) const {
    const Node* o = Resolve(object);
    const Node* v = o ? Find(*o, key) : nullptr;
    // A missing or null vector gives the fallback, but any other non-object, such as a number,
    // reads as (0, 0); missing components read as 0.
    if (!v || v->kind == NodeKind::Null) return fallback;
    if (v->kind != NodeKind::Object) return b2Vec2(0.0f, 0.0f);
    const JsonPath at = Append(object, key);
    return b2Vec2(FloatOr(at, "x", 0.0f), FloatOr(at, "y", 0.0f));
}

int SceneText::IntOr(const JsonPath& object, const std::string& key, int fallback) const {
    const Node* o = Resolve(object);
    const Node* v = o ? Find(*o, key) : nullptr;
    int i;
    return v && IntOf(text_, *v, i) ? i : fallback;
}

std::string SceneText::StringOr(const JsonPath& object, const std::string& key,
                                const std::string& fallback) const {
    const Node* o = Resolve(object);
    const Node* v = o ? Find(*o, key) : nullptr;
    return v && v->kind == NodeKind::String ? v->str : fallback;
}

std::string SceneText::FloatText(float f) const {
    return authoring::FloatText(f, style_);
}

std::string SceneText::VectorText(b2Vec2 v) const {
    return "{" + Quote("x") + separator_ + FloatText(v.x) + ", " + Quote("y") + separator_ +
           FloatText(v.y) + "}";
}

bool SceneText::SetFloat(const JsonPath& object, const std::string& key, float value) {
    const Node* o = Resolve(object);
    if (!o || o->kind != NodeKind::Object) return false;
    const Node* v = Find(*o, key);
    if (!v) return InsertMember(*o, key, OutValue::Raw(FloatText(value)));
    float old;
    // When the stored value already has the same bits, nothing is written and the text stays
    // untouched.
    if (FloatOf(text_, *v, old) && SameBits(old, value)) return true;
    // A replaced number keeps its own form; 0, 1 and other kinds take the file's.
    NumberStyle style = style_;
    // In a Hex file, a value written 2.5 is rewritten in decimal, while one written 1 or true
    // takes the eight hex digits, unless the new value is itself 0 or 1.
    if (v->kind == NodeKind::String && StyleOf(*v) == NumberStyle::Hex) {
        style = NumberStyle::Hex;
    } else if (v->kind == NodeKind::Number) {
        const std::string token = text_.substr(v->begin, v->end - v->begin);
        if (token != "0" && token != "1") style = NumberStyle::Decimal;
    }
    return Splice(v->begin, v->end - v->begin, authoring::FloatText(value, style));
}

// The same style rules as SetFloat, applied to one array element; an out-of-range index fails
// because nothing is inserted.
bool SceneText::SetElementFloat(const JsonPath& array, int index, float value) {
    const Node* a = Resolve(array);
    if (!a || a->kind != NodeKind::Array || index < 0 ||
        static_cast<size_t>(index) >= a->elements.size())
        return false;
    const Node& v = a->elements[static_cast<size_t>(index)];
    float old;
    if (FloatOf(text_, v, old) && SameBits(old, value)) return true;
    NumberStyle style = style_;
    if (v.kind == NodeKind::String && StyleOf(v) == NumberStyle::Hex) {
        style = NumberStyle::Hex;
    } else if (v.kind == NodeKind::Number) {
        const std::string token = text_.substr(v.begin, v.end - v.begin);
        if (token != "0" && token != "1") style = NumberStyle::Decimal;
    }
    return Splice(v.begin, v.end - v.begin, authoring::FloatText(value, style));
}

bool SceneText::SetVector(const JsonPath& object, const std::string& key, b2Vec2 value) {
    const Node* o = Resolve(object);
    if (!o || o->kind != NodeKind::Object) return false;
    const Node* v = Find(*o, key);
    if (v && v->kind == NodeKind::Object) {
        const JsonPath at = Append(object, key);
        for (const auto& [name, component] : {std::pair<const char*, float>{"x", value.x},
                                              std::pair<const char*, float>{"y", value.y}}) {
            // Resolve runs again for each component, because the first SetFloat re-parses and
            // frees the earlier nodes.
            const Node* c = Find(*Resolve(at), name);
            if (!c && component == 0.0f) continue;  // a missing component is 0
            if (!SetFloat(at, name, component)) return false;
        }
        return true;
    }
    // find_first_of from begin lands inside the span only for a token with '.', 'e' or 'E'; for
    // "0" it lands past end.
    if (v && v->kind == NodeKind::Number && value.x == 0.0f && value.y == 0.0f &&
        text_.find_first_of(".eE", v->begin) >= v->end)
        return true;  // any integer reads as (0, 0)
    // Otherwise the whole value is replaced by a one-line {x, y} object, or inserted when missing.
    return SetRaw(object, key, VectorText(value));
}

bool SceneText::SetVertices(const JsonPath& object, const std::string& key,
                            const std::vector<b2Vec2>& vertices) {
    const Node* o = Resolve(object);
    if (!o || o->kind != NodeKind::Object) return false;
    const Node* v = Find(*o, key);
    const Node* xs = v ? Find(*v, "x") : nullptr;
    const Node* ys = v ? Find(*v, "y") : nullptr;
    const size_t n = vertices.size();
    if (xs && ys && xs->kind == NodeKind::Array && ys->kind == NodeKind::Array &&
        xs->elements.size() == n && ys->elements.size() == n) {
        // The same count: only the numbers that change are rewritten.
        const JsonPath at = Append(object, key);
        for (size_t i = 0; i < n; ++i) {
            if (!SetElementFloat(Append(at, "x"), static_cast<int>(i), vertices[i].x) ||
                !SetElementFloat(Append(at, "y"), static_cast<int>(i), vertices[i].y))
                return false;
        }
        return true;
    }
    // A different count rewrites the member as an object of two one-line arrays, in the file's
    // style.
    OutValue arrays = OutValue::Object();
    OutValue x = OutValue::Array(true), y = OutValue::Array(true);
    for (const b2Vec2& p : vertices) {
        x.Push(OutValue::Raw(FloatText(p.x)));
        y.Push(OutValue::Raw(FloatText(p.y)));
    }
    arrays.Add("x", std::move(x)).Add("y", std::move(y));
    return SetValue(object, key, arrays);
}

bool SceneText::SetRaw(const JsonPath& object, const std::string& key,
                       const std::string& valueText) {
    return SetValue(object, key, OutValue::Raw(valueText));
}

bool SceneText::SetValue(const JsonPath& object, const std::string& key, const OutValue& value) {
    const Node* o = Resolve(object);
    if (!o || o->kind != NodeKind::Object) return false;
    const Node* v = Find(*o, key);
    if (!v) return InsertMember(*o, key, value);
    // The value is laid out at the indentation of the line where the old value starts; identical
    // text is not spliced.
    const std::string laid = Layout(value, v->begin);
    if (text_.compare(v->begin, v->end - v->begin, laid) == 0) return true;
    return Splice(v->begin, v->end - v->begin, laid);
}

bool SceneText::InsertMember(const Node& object, const std::string& key, const OutValue& value) {
    // An empty object's inside is replaced whole, so "{}" becomes { "k" : v } with the " : "
    // separator, and anything between the braces, a comment included, is dropped.
    if (object.members.empty()) {
        const std::string inside =
            " " + Quote(key) + separator_ + LayoutAt(value, IndentOfLine(object.begin)) + " ";
        return Splice(object.begin + 1, object.end - object.begin - 2, inside);
    }
    // Before the first member whose key sorts after it, so that sorted objects (the writer's)
    // stay sorted; else after the last.
    for (const Member& m : object.members) {
        // Keys compare bytewise. Inserting "mass" into {angle, position} puts "mass" : v, followed
        // by the whitespace that preceded position, so it gets its own line at the same indent.
        if (m.key > key) {
            std::string space = SpaceBefore(m.keyBegin);
            if (space.empty()) space = " ";
            return Splice(m.keyBegin, 0,
                          Quote(key) + separator_ + Layout(value, m.keyBegin) + "," + space);
        }
    }
    const Member& last = object.members.back();
    std::string space = SpaceBefore(last.keyBegin);
    if (space.empty()) space = " ";
    // After the last value comes a comma, the whitespace that preceded the last key, and the new
    // member.
    return Splice(last.value.end, 0,
                  "," + space + Quote(key) + separator_ + Layout(value, last.keyBegin));
}

// The indentation comes from the last counted entry, else from the first element, else one unit
// inside the array's line; with no array it is two units, matching what AppendEntries creates.
std::string SceneText::EntryIndent(const char* arrayKey) const {
    const Node* array = Find(root_, arrayKey);
    if (array && array->kind == NodeKind::Array) {
        const size_t n = EntryCount(*array);
        if (n > 0) return IndentOfLine(array->elements[n - 1].begin);
        if (!array->elements.empty()) return IndentOfLine(array->elements[0].begin);
        return IndentOfLine(array->begin) + unit_;
    }
    return unit_ + unit_;
}

void SceneText::AppendEntries(const char* arrayKey, const std::vector<std::string>& texts) {
    if (texts.empty()) return;
    const Node* array = Find(root_, arrayKey);
    // A missing or non-array value is replaced at the root by a multi-line array at two units, the
    // indentation EntryIndent reports for it.
    if (!array || array->kind != NodeKind::Array) {
        const std::string indent = unit_ + unit_;
        std::string value = "[";
        for (size_t i = 0; i < texts.size(); ++i) value += (i ? ",\n" : "\n") + indent + texts[i];
        value += "\n" + unit_ + "]";
        SetRaw({}, arrayKey, value);
        return;
    }
    const size_t n = EntryCount(*array);
    // New entries go right after the last counted entry, ahead of any nulls, each preceded by a
    // comma and the whitespace that preceded that entry.
    if (n > 0) {
        const Node& last = array->elements[n - 1];
        std::string space = SpaceBefore(last.begin);
        if (space.empty()) space = " ";
        std::string add;
        for (const std::string& t : texts) add += "," + space + t;
        Splice(last.end, 0, add);
    } else if (!array->elements.empty()) {
        const Node& first = array->elements.front();
        std::string space = SpaceBefore(first.begin);
        if (space.empty()) space = " ";
        std::string add;
        for (const std::string& t : texts) add += t + "," + space;
        Splice(first.begin, 0, add);
    } else {
        const std::string outer = IndentOfLine(array->begin);
        std::string inside;
        for (size_t i = 0; i < texts.size(); ++i)
            inside += (i ? ",\n" : "\n") + outer + unit_ + texts[i];
        inside += "\n" + outer;
        Splice(array->begin + 1, array->end - array->begin - 2, inside);
    }
}

void SceneText::RemoveEntry(const char* arrayKey, int index) {
    const Node* array = Find(root_, arrayKey);
    if (!array || array->kind != NodeKind::Array || index < 0 ||
        static_cast<size_t>(index) >= array->elements.size())
        return;
    const std::vector<Node>& e = array->elements;
    const size_t i = static_cast<size_t>(index);
    // The removed span takes one separator with it. Removing b from [a, b, c] cuts "b, "; the last
    // element takes the comma before it; a lone element leaves only the whitespace around it.
    if (i + 1 < e.size()) {
        Splice(e[i].begin, e[i + 1].begin - e[i].begin, "");
    } else if (i > 0) {
        Splice(e[i - 1].end, e[i].end - e[i - 1].end, "");
    } else {
        Splice(e[i].begin, e[i].end - e[i].begin, "");
    }
}

std::string SceneText::Layout(const OutValue& value, size_t pos) const {
    // Nested lines are indented relative to the line that pos is on, even when the value starts
    // mid-line.
    return LayoutAt(value, IndentOfLine(pos));
}

std::string SceneText::LayoutAt(const OutValue& value, const std::string& indent) const {
    std::string out;
    Print(value, indent, out);
    return out;
}

// Multi-line containers put each member on its own line one unit deeper and close at indent.
// One-line ones print "[ 1, 2 ]" style with ", " between items, and empty ones print {} or []
// either way.
void SceneText::Print(const OutValue& v, const std::string& indent, std::string& out) const {
    switch (v.kind) {
        case OutValue::Kind::Raw:
            out += v.raw;
            return;
        case OutValue::Kind::Object: {
            if (v.members.empty()) {
                out += "{}";
                return;
            }
            const std::string inner = indent + unit_;
            out += v.oneLine ? "{" : "{\n";
            for (size_t i = 0; i < v.members.size(); ++i) {
                if (!v.oneLine) out += inner;
                out += Quote(v.members[i].first) + separator_;
                Print(v.members[i].second, inner, out);
                if (i + 1 < v.members.size()) out += v.oneLine ? ", " : ",";
                if (!v.oneLine) out += "\n";
            }
            out += v.oneLine ? "}" : indent + "}";
            return;
        }
        case OutValue::Kind::Array: {
            if (v.elements.empty()) {
                out += "[]";
                return;
            }
            const std::string inner = indent + unit_;
            out += v.oneLine ? "[ " : "[\n";
            for (size_t i = 0; i < v.elements.size(); ++i) {
                if (!v.oneLine) out += inner;
                Print(v.elements[i], inner, out);
                if (i + 1 < v.elements.size()) out += v.oneLine ? ", " : ",";
                if (!v.oneLine) out += "\n";
            }
            out += v.oneLine ? " ]" : indent + "]";
            return;
        }
    }
}

// The spaces and tabs at the start of the line holding pos; searching from pos - 1 keeps a newline
// at pos itself out of the search.
std::string SceneText::IndentOfLine(size_t pos) const {
    const size_t newline = pos == 0 ? std::string::npos : text_.rfind('\n', pos - 1);
    size_t start = newline == std::string::npos ? 0 : newline + 1;
    size_t end = start;
    while (end < text_.size() && (text_[end] == ' ' || text_[end] == '\t')) ++end;
    return text_.substr(start, end - start);
}

// The whitespace run just before pos, newlines included; it is empty when pos follows a non-space
// such as a comment's end, which is why callers fall back to " ".
std::string SceneText::SpaceBefore(size_t pos) const {
    size_t start = pos;
    while (start > 0 && IsSpace(text_[start - 1])) --start;
    return text_.substr(start, pos - start);
}

}  // namespace authoring
