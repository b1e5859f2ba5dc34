/*
 * Reads the scene document's JSON text for the windows and never writes it. Refresh parses the
 * text once per change into root_ and counts body names. Entry finds an item's object in that tree
 * from its ItemRef. Holder splits a dotted key into the shape object and its last part. The typed
 * readers go through Holder and fall back to MissingNumber when a key is absent. Problems calls
 * Refresh first, but the value readers only see the tree from the last Refresh, so callers refresh
 * before reading.
 */
#include "SceneValues.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "Worldsnap.h"

namespace skyrig {

using authoring::ItemKind;
using authoring::ItemRef;
using worldsnap::KeyValue;
using worldsnap::SceneKey;

namespace {

// Order matters: ShapeKey returns the first key present, so a fixture writing both "circle" and
// "polygon" counts as a circle.
const char* const k_shapeKeys[] = {"circle", "edge", "loop", "chain", "polygon"};

// Entries before the first null, as the reader counts them.
Json::ArrayIndex EntryCount(const Json::Value& array) {
    if (!array.isArray()) return 0;
    // Counting stops at the first null, so for [a, null, b] the count is 1 and At(array, 2) gives
    // null even though b exists.
    Json::ArrayIndex n = 0;
    while (n < array.size() && !array[n].isNull()) ++n;
    return n;
}

const Json::Value* At(const Json::Value& array, int index) {
    // A negative index is rejected before the cast to ArrayIndex, which is unsigned and would wrap
    // to a huge value.
    if (index < 0 || Json::ArrayIndex(index) >= EntryCount(array)) return nullptr;
    return &array[Json::ArrayIndex(index)];
}

// A float value: a JSON number, or eight hexadecimal digits of its bits.
bool ReadFloat(const Json::Value& v, float* out) {
    if (v.isNumeric()) {
        *out = static_cast<float>(v.asDouble());
        return true;
    }
    // Only a string of exactly eight characters is taken as bits; other strings, booleans and null
    // leave *out untouched and return false, so callers keep their default.
    if (v.isString() && v.asString().size() == 8) {
        *out = Worldsnap::hexToFloat(v.asString());
        return true;
    }
    return false;
}

}  // namespace

double MissingNumber(const SceneKey& key) {
    if (std::strcmp(key.whenMissing, "true") == 0) return 1.0;
    if (std::strcmp(key.whenMissing, "fixed in the world") == 0) return -1.0;
    char* end = nullptr;
    // A leading number is parsed: "65535" gives 65535, while "(0, 0)" stops at '(' so end equals
    // the start and the result is 0.
    const double n = std::strtod(key.whenMissing, &end);
    return end == key.whenMissing ? 0.0 : n;
}

bool SceneValues::Refresh(const authoring::SceneDocument& document) {
    // Both the text and the path are compared, so the same text under another path still parses
    // again and clears the cached problems.
    if (parsed_ && document.Text() == text_ && document.Path() == path_) return false;
    text_ = document.Text();
    path_ = document.Path();
    parsed_ = true;
    problemsKnown_ = false;
    // Cleared before parsing so that a failed parse leaves a null root, which Entry treats as no
    // items.
    root_ = Json::Value();
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    std::unique_ptr<Json::CharReader> parser(builder.newCharReader());
    std::string error;
    // A document holds only text the reader took, so this parse does not fail; if it did, the
    // windows would show an empty scene.
    if (!parser->parse(text_.data(), text_.data() + text_.size(), &root_, &error))
        root_ = Json::Value();
    bodyNames_.clear();
    // Names are counted only over entries before the first null, the same range Entry can reach. A
    // name used twice gets a count of 2, which Label then refuses to show.
    const Json::Value& bodies = root_.isObject() ? root_["body"] : root_;
    for (Json::ArrayIndex i = 0; i < EntryCount(bodies); ++i) {
        const Json::Value& name = bodies[i]["name"];
        if (name.isString()) ++bodyNames_[name.asString()];
    }
    return true;
}

const std::vector<authoring::Problem>& SceneValues::Problems(
    const authoring::SceneDocument& document) {
    Refresh(document);
    // While an edit goes on (a drag, one step of many edits) the list waits for its end: the
    // strict check reads every picture.
    if (!problemsKnown_ && !(document.InGroup() && problemsEverKnown_)) {
        problems_ = document.Problems();
        problemsKnown_ = true;
        problemsEverKnown_ = true;
    }
    return problems_;
}

const Json::Value* SceneValues::Entry(const ItemRef& item) const {
    // A root that is not an object (empty or unparsed text) gives null for every kind, the world
    // included.
    if (!root_.isObject()) return nullptr;
    switch (item.kind) {
        case ItemKind::World:
            return &root_;
        case ItemKind::Body:
            return At(root_["body"], item.index);
        case ItemKind::Fixture: {
            const Json::Value* body = At(root_["body"], item.index);
            // A fixture is addressed by its body's index, then its own index (sub) in that body's
            // "fixture" array.
            return body && body->isObject() ? At((*body)["fixture"], item.sub) : nullptr;
        }
        case ItemKind::Joint:
            return At(root_["joint"], item.index);
        case ItemKind::Image:
            return At(root_["image"], item.index);
    }
    return nullptr;
}

std::string SceneValues::ShapeKey(const ItemRef& fixture) const {
    const Json::Value* entry = Entry(fixture);
    if (!entry || !entry->isObject() || fixture.kind != ItemKind::Fixture) return "";
    for (const char* shape : k_shapeKeys)
        if (entry->isMember(shape) && !(*entry)[shape].isNull()) return shape;
    return "";
}

std::vector<SceneKey> SceneValues::Keys(const ItemRef& item) const {
    const worldsnap::SceneObjectKind* kind = nullptr;
    switch (item.kind) {
        case ItemKind::World:
            kind = worldsnap::sceneObjectKind("world");
            break;
        case ItemKind::Body:
            kind = worldsnap::sceneObjectKind("body");
            break;
        case ItemKind::Fixture:
            kind = worldsnap::sceneObjectKind("fixture");
            break;
        case ItemKind::Joint:
            // A joint's keys depend on its "type" string; a missing or unknown type falls back to
            // the generic joint kind.
            kind = worldsnap::jointKind(String(item, "type"));
            if (!kind) kind = worldsnap::sceneObjectKind("joint");
            break;
        case ItemKind::Image:
            kind = worldsnap::sceneObjectKind("image");
            break;
    }
    std::vector<SceneKey> keys;
    if (!kind || !Entry(item)) return keys;
    for (const SceneKey& key : kind->keys)
        if (key.value != KeyValue::Entries && key.value != KeyValue::Object) keys.push_back(key);
    const std::string shape = ShapeKey(item);
    if (!shape.empty()) {
        // The dotted names live as long as the key table does: one string per shape key, kept.
        static std::map<std::string, std::string> dotted;
        for (const SceneKey& key : worldsnap::sceneObjectKind(shape)->keys) {
            SceneKey inner = key;
            std::string& name = dotted[shape + "." + key.name];
            if (name.empty()) name = shape + "." + key.name;
            inner.name = name.c_str();
            keys.push_back(inner);
        }
    }
    return keys;
}

const Json::Value* SceneValues::Holder(const ItemRef& item, const std::string& key,
                                       std::string* last) const {
    const Json::Value* entry = Entry(item);
    if (!entry || !entry->isObject()) return nullptr;
    // Only the first dot splits: "circle.radius" gives entry["circle"] as the holder and "radius"
    // as last. A holder that is not an object gives null.
    const size_t dot = key.find('.');
    if (dot == std::string::npos) {
        *last = key;
        return entry;
    }
    const Json::Value& inner = (*entry)[key.substr(0, dot)];
    *last = key.substr(dot + 1);
    return inner.isObject() ? &inner : nullptr;
}

bool SceneValues::Has(const ItemRef& item, const std::string& key) const {
    std::string last;
    const Json::Value* holder = Holder(item, key, &last);
    return holder && holder->isMember(last) && !(*holder)[last].isNull();
}

float SceneValues::Float(const ItemRef& item, const SceneKey& key) const {
    std::string last;
    const Json::Value* holder = Holder(item, key.name, &last);
    // The missing-key default is set first and ReadFloat overwrites it only on success, so a
    // present but unreadable value (a boolean, say) shows the default.
    float value = static_cast<float>(MissingNumber(key));
    if (holder && holder->isMember(last)) ReadFloat((*holder)[last], &value);
    return value;
}

b2Vec2 SceneValues::Vector(const ItemRef& item, const SceneKey& key) const {
    std::string last;
    const Json::Value* holder = Holder(item, key.name, &last);
    if (!holder || !holder->isMember(last) || (*holder)[last].isNull()) {
        // A key missing in favour of another ("localAxisA" reads "localAxis1").
        const std::string& instead = key.whenMissing;
        // The form is a backtick, a quote, a name, a quote, a backtick. Stripping two characters
        // from each end gives "localAxis1" from "`\"localAxis1\"`". The length must exceed 4 so
        // the name is not empty.
        if (instead.size() > 4 && instead.compare(0, 2, "`\"") == 0) {
            SceneKey other = key;
            const std::string name = instead.substr(2, instead.size() - 4);
            other.name = name.c_str();
            // The replacement default is not in the quoted form, so the recursion stops after one
            // step.
            other.whenMissing = "(0, 0)";
            return Vector(item, other);
        }
        return b2Vec2(0.0f, 0.0f);
    }
    const Json::Value& v = (*holder)[last];
    b2Vec2 out(0.0f, 0.0f);
    // A value that is not an object reads as (0, 0); a missing or unreadable x or y stays 0.
    if (v.isObject()) {
        if (v.isMember("x")) ReadFloat(v["x"], &out.x);
        if (v.isMember("y")) ReadFloat(v["y"], &out.y);
    }
    return out;
}

std::vector<b2Vec2> SceneValues::Vertices(const ItemRef& item, const std::string& key) const {
    std::vector<b2Vec2> points;
    std::string last;
    const Json::Value* holder = Holder(item, key, &last);
    if (!holder) return points;
    const Json::Value& arrays = (*holder)[last];
    // The point count follows the x array. A missing y array, or one shorter than x, leaves the y
    // of the extra points at 0.
    if (!arrays.isObject() || !arrays["x"].isArray()) return points;
    const Json::Value& xs = arrays["x"];
    const Json::Value& ys = arrays["y"];
    for (Json::ArrayIndex i = 0; i < xs.size(); ++i) {
        b2Vec2 p(0.0f, 0.0f);
        ReadFloat(xs[i], &p.x);
        if (ys.isArray() && i < ys.size()) ReadFloat(ys[i], &p.y);
        points.push_back(p);
    }
    return points;
}

std::vector<float> SceneValues::Floats(const ItemRef& item, const std::string& key) const {
    std::vector<float> values;
    std::string last;
    const Json::Value* holder = Holder(item, key, &last);
    if (!holder || !(*holder)[last].isArray()) return values;
    for (const Json::Value& v : (*holder)[last]) {
        float f = 0.0f;
        // Unreadable elements read as 0 rather than being dropped, so indices keep matching the
        // file's array.
        ReadFloat(v, &f);
        values.push_back(f);
    }
    return values;
}

bool SceneValues::Bool(const ItemRef& item, const SceneKey& key) const {
    std::string last;
    const Json::Value* holder = Holder(item, key.name, &last);
    if (!holder || !holder->isMember(last)) return MissingNumber(key) != 0.0;
    const Json::Value& v = (*holder)[last];
    // A string, or any other value jsoncpp will not convert to a boolean, falls back to the
    // missing default, the same as an absent key.
    return v.isConvertibleTo(Json::booleanValue) ? v.asBool() : MissingNumber(key) != 0.0;
}

long SceneValues::Integer(const ItemRef& item, const SceneKey& key) const {
    std::string last;
    const Json::Value* holder = Holder(item, key.name, &last);
    const long missing = static_cast<long>(MissingNumber(key));
    if (!holder || !holder->isMember(last) || (*holder)[last].isNull()) return missing;
    const Json::Value& v = (*holder)[last];
    // A value that is present but not convertible to int, such as one beyond the int range, gives
    // the missing default.
    return v.isConvertibleTo(Json::intValue) ? long(v.asInt()) : missing;
}

std::string SceneValues::String(const ItemRef& item, const std::string& key) const {
    std::string last;
    const Json::Value* holder = Holder(item, key, &last);
    // A present key whose value is not a string reads as "", the same as a missing one.
    if (!holder || !(*holder)[last].isString()) return "";
    return (*holder)[last].asString();
}

int SceneValues::ListSize(const ItemRef& item, const std::string& key) const {
    std::string last;
    const Json::Value* holder = Holder(item, key, &last);
    // A key whose value is not an array counts 0.
    return holder && (*holder)[last].isArray() ? int((*holder)[last].size()) : 0;
}

std::string SceneValues::Label(const ItemRef& item) const {
    switch (item.kind) {
        case ItemKind::World:
            return "world";
        case ItemKind::Body: {
            const std::string name = String(item, "name");
            const auto named = bodyNames_.find(name);
            // A name is shown only when exactly one counted body uses it; two bodies both named
            // "crate" show as "body 0" and "body 1".
            if (!name.empty() && named != bodyNames_.end() && named->second == 1) return name;
            return "body " + std::to_string(item.index);
        }
        case ItemKind::Fixture: {
            std::string shape = ShapeKey(item);
            if (shape.empty()) shape = "no shape";
            const std::string name = String(item, "name");
            // For example, a circle fixture named wheel shows as circle "wheel"; an unnamed one
            // shows just circle.
            return name.empty() ? shape : shape + " \"" + name + "\"";
        }
        case ItemKind::Joint: {
            std::string type = String(item, "type");
            if (type.empty()) type = "joint " + std::to_string(item.index);
            const std::string name = String(item, "name");
            return name.empty() ? type : type + " " + name;
        }
        case ItemKind::Image: {
            const std::string name = String(item, "name");
            if (!name.empty()) return name;
            const std::string file = String(item, "file");
            if (!file.empty()) return file;
            // The index here is the entry's position in the "image" array, the same one Entry
            // uses.
            return "picture " + std::to_string(item.index);
        }
    }
    return "";
}

}  // namespace skyrig
