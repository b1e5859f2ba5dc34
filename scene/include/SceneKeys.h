// Every key of every kind of object in a scene file, with its value type, what a missing key
// means and what the key does, as the reader reads it. `worldsnap check --strict` checks files
// against this table, and the key tables of the format document (scene-format.md) say the same
// (a test compares them).
#pragma once

#include <json/json.h>

#include <string>
#include <vector>

namespace worldsnap {

// The kind of value a key holds; for objects and arrays of objects also which kind of object.
enum class KeyValue {
    Float,     // a float value: JSON number or eight hexadecimal digits
    Vector,    // 0, or an object with "x" and "y"
    Vertices,  // vertex arrays: an object with arrays "x" and "y"
    Bool,
    Integer,
    String,
    FloatList,  // a flat array of floats
    IndexList,  // a flat array of integers
    Object,     // an object of the kind named by SceneKey::kind
    Entries,    // an array of objects of the kind named by SceneKey::kind
};

struct SceneKey {
    const char* name;
    KeyValue value;
    const char* whenMissing;
    const char* meaning;
    const char* kind = nullptr;  // the object kind of an Object or Entries value
};

struct SceneObjectKind {
    const char* name;  // "world", "body", "circle", "revolute joint", ...
    std::vector<SceneKey> keys;
};

// Every object kind, in the order the format document lists them.
const std::vector<SceneObjectKind>& sceneObjectKinds();

// The kind of that name, or null.
const SceneObjectKind* sceneObjectKind(const std::string& name);

// The keys of a joint entry of that "type": those of "joint", which all joints share, then those
// of "<type> joint"; null for a type the format does not know.
const SceneObjectKind* jointKind(const std::string& type);

// Appends "PLACE: unknown key "PATH"", with the nearest known key when one is close, for each
// member of object that its kind does not have, at every level below it (vectors, vertex arrays,
// shapes) but the arrays of entries (bodies, fixtures, joints, images), which the caller walks
// and names. PATH is the key's path within the object: "circle.raduis".
void unknownKeys(const Json::Value& object, const SceneObjectKind& kind, const std::string& place,
                 std::vector<std::string>& out);

// The known key nearest to key (the same but for case, or a few edits away), or "" when none is
// close.
std::string nearestKey(const std::string& key, const std::vector<const char*>& known);

// How the format document names a value type: "float", "vector", "array of fixtures", ...
std::string keyValueName(const SceneKey& key);

}  // namespace worldsnap
