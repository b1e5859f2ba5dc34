// The scene text with its parse, and the splices that change one value, insert a member or an
// element, or remove elements, keeping the rest of the text as it was. New text is laid out like
// its neighbours (their indentation, the file's key separator). The text is parsed again after
// every splice: scenes an author edits are small (tens of kilobytes), so this costs far less than
// the scene read that checks each edit, and no span ever goes stale.
#pragma once

#include <box2d/box2d.h>

#include <string>
#include <utility>
#include <vector>

#include "JsonSpans.h"
#include "SceneDocument.h"

namespace authoring {

// One step of a path from the root: a member's key, or an array element's index.
struct PathStep {
    std::string key;
    int index = -1;
    PathStep(const char* k) : key(k) {}
    PathStep(std::string k) : key(std::move(k)) {}
    PathStep(int i) : index(i) {}
};
using JsonPath = std::vector<PathStep>;

JsonPath Append(JsonPath path, const PathStep& step);
JsonPath BodyPath(int body);
JsonPath FixturePath(int body, int fixture);
JsonPath JointPath(int joint);
JsonPath ImagePath(int image);

// A value to insert, laid out on output: raw text (a number, a string, true), an object or an
// array; short objects and number arrays go on one line.
struct OutValue {
    enum class Kind { Raw, Object, Array } kind = Kind::Raw;
    std::string raw;
    std::vector<std::pair<std::string, OutValue>> members;
    std::vector<OutValue> elements;
    bool oneLine = false;

    static OutValue Raw(std::string text);
    static OutValue Object(bool oneLine = false);
    static OutValue Array(bool oneLine = false);
    OutValue& Add(const std::string& key, OutValue value);
    OutValue& Push(OutValue value);
};

class SceneText {
public:
    // False with *error when the text does not parse.
    bool Reset(std::string text, std::string* error);
    const std::string& Text() const { return text_; }
    const Node& Root() const { return root_; }
    // The style of the file's floats, fixed when the text is first read, so that new values keep
    // to the file's style.
    NumberStyle Style() const { return style_; }
    void SetStyle(NumberStyle style) { style_ = style; }

    const Node* Resolve(const JsonPath& path) const;
    size_t Entries(const char* arrayKey) const;
    size_t FixtureEntries(int body) const;

    // Reading values, with the reader's defaults.
    bool GetFloat(const JsonPath& object, const std::string& key, float& out) const;
    float FloatOr(const JsonPath& object, const std::string& key, float fallback) const;
    b2Vec2 VectorOr(const JsonPath& object, const std::string& key, b2Vec2 fallback) const;
    int IntOr(const JsonPath& object, const std::string& key, int fallback) const;
    std::string StringOr(const JsonPath& object, const std::string& key,
                         const std::string& fallback) const;

    // Setting a member of the object at path; an object that is missing cannot be set (false).
    // A value that already holds the same float bits (or the same text) is left as it is.
    bool SetFloat(const JsonPath& object, const std::string& key, float value);
    bool SetVector(const JsonPath& object, const std::string& key, b2Vec2 value);
    bool SetVertices(const JsonPath& object, const std::string& key, const std::vector<b2Vec2>& v);
    bool SetRaw(const JsonPath& object, const std::string& key, const std::string& valueText);
    bool SetValue(const JsonPath& object, const std::string& key, const OutValue& value);
    // Element index of the array at path, to a float.
    bool SetElementFloat(const JsonPath& array, int index, float value);

    // Appends the elements' texts after the array's last entry (before a null that ends it);
    // the array member is made in the root when missing.
    void AppendEntries(const char* arrayKey, const std::vector<std::string>& elementTexts);
    // Removes entry index of the root's array.
    void RemoveEntry(const char* arrayKey, int index);

    // The text of a value laid out at an indentation: that of the line at pos, or given.
    std::string Layout(const OutValue& value, size_t pos) const;
    std::string LayoutAt(const OutValue& value, const std::string& indent) const;
    // The indentation a new entry of the root's array gets.
    std::string EntryIndent(const char* arrayKey) const;
    // False once a splice gave text that does not parse (the splice is then undone).
    bool Broken() const { return broken_; }
    std::string FloatText(float f) const;
    std::string VectorText(b2Vec2 v) const;

    bool Splice(size_t pos, size_t length, const std::string& with);

private:
    bool Parse(std::string* error);
    void Print(const OutValue& v, const std::string& indent, std::string& out) const;
    std::string IndentOfLine(size_t pos) const;
    // The whitespace between the token before pos and pos.
    std::string SpaceBefore(size_t pos) const;
    bool InsertMember(const Node& object, const std::string& key, const OutValue& value);

    std::string text_;
    Node root_;
    NumberStyle style_ = NumberStyle::Hex;
    std::string separator_ = " : ";
    std::string unit_ = "   ";
    bool broken_ = false;
};

// The hexadecimal-or-decimal style a text's floats are written in.
NumberStyle DetectStyle(const std::string& text, const Node& root);

}  // namespace authoring
