/*
 * Rewrites each float the scene format knows so that it is written in the requested style.
 * Converter walks the parsed tree from the root as kind "world" and matches each member's key
 * against that kind's key table. Vectors, vertex arrays, float lists, nested objects and entry
 * arrays are descended, and each float in the other style gets a rewrite span. InStyle then
 * applies the spans to a copy of the text, from last to first.
 */
#include "StyleConvert.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "NumberText.h"
#include "SceneKeys.h"

namespace authoring {

namespace {

using worldsnap::KeyValue;
using worldsnap::SceneObjectKind;

// A replacement of length bytes at offset at of the original text, with text as the new value.
struct Rewrite {
    size_t at;
    size_t length;
    std::string text;
};

class Converter {
public:
    Converter(const std::string& text, NumberStyle style) : text_(text), style_(style) {}

    // A null kind or a node that is not an object is skipped, and so is any member whose key is
    // not in the kind's table.
    void Object(const Node& object, const SceneObjectKind* kind) {
        if (!kind || object.kind != NodeKind::Object) return;
        for (const Member& m : object.members) {
            for (const worldsnap::SceneKey& key : kind->keys) {
                if (m.key == key.name) Value(m.value, key);
            }
        }
    }

    std::vector<Rewrite> rewrites;

private:
    void Value(const Node& v, const worldsnap::SceneKey& key) {
        switch (key.value) {
            case KeyValue::Float:
                Float(v);
                break;
            case KeyValue::Vector:
                if (v.kind != NodeKind::Object) break;
                for (const Member& c : v.members)
                    if (c.key == "x" || c.key == "y") Float(c.value);
                break;
            case KeyValue::Vertices:
                if (v.kind != NodeKind::Object) break;
                for (const Member& c : v.members)
                    if ((c.key == "x" || c.key == "y") && c.value.kind == NodeKind::Array)
                        for (const Node& e : c.value.elements) Float(e);
                break;
            case KeyValue::FloatList:
                if (v.kind != NodeKind::Array) break;
                for (const Node& e : v.elements) Float(e);
                break;
            case KeyValue::Object:
                Object(v, worldsnap::sceneObjectKind(key.kind));
                break;
            case KeyValue::Entries:
                if (v.kind != NodeKind::Array) break;
                for (const Node& e : v.elements) {
                    // A joint takes its key table from its "type" string; one without a string
                    // type gets no kind and is left as it is.
                    if (std::string(key.kind) == "joint") {
                        const Node* type = Find(e, "type");
                        Object(e, type && type->kind == NodeKind::String
                                      ? worldsnap::jointKind(type->str)
                                      : nullptr);
                    } else {
                        Object(e, worldsnap::sceneObjectKind(key.kind));
                    }
                }
                break;
            default:
                break;
        }
    }

    void Float(const Node& v) {
        if (v.kind != NodeKind::Number && v.kind != NodeKind::String) return;
        float f;
        if (!FloatOf(text_, v, f)) return;
        // A float stored as a string is taken as hex and a bare number as decimal; one already in
        // the target style keeps its text.
        const bool hex = v.kind == NodeKind::String;
        if (hex == (style_ == NumberStyle::Hex)) return;  // already in the style
        const std::string now = FloatText(f, style_);
        if (text_.compare(v.begin, v.end - v.begin, now) != 0)
            rewrites.push_back({v.begin, v.end - v.begin, now});
    }

    // Only a reference is held, so the text given to the constructor must outlive the converter.
    const std::string& text_;
    NumberStyle style_;
};

}  // namespace

std::string InStyle(const std::string& text, const Node& root, NumberStyle style) {
    Converter converter(text, style);
    converter.Object(root, worldsnap::sceneObjectKind("world"));
    std::vector<Rewrite>& rewrites = converter.rewrites;
    // Descending offsets: each replacement changes only text after the spans still to come, so
    // their offsets into the original text stay valid.
    std::sort(rewrites.begin(), rewrites.end(),
              [](const Rewrite& a, const Rewrite& b) { return a.at > b.at; });
    std::string out = text;
    for (const Rewrite& r : rewrites) out.replace(r.at, r.length, r.text);
    return out;
}

}  // namespace authoring
