// Strict access to one object of a scene file. Every conversion checks the JSON kind first, so a
// malformed file ends the read with a reason naming the entry and key instead of letting the
// JSON library throw from deep inside the reader.
#pragma once

#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "SceneValue.h"

namespace worldsnap {

// Ends a read: the reason names the place, e.g. `body 3 fixture 1: "density" is not a number`.
struct ReadFailure {
    std::string reason;
};

// A key path for messages ("key", "key.x", "key[3]"), spelt out only when a message needs it:
// a read looks at hundreds of thousands of values and fails at most once.
struct KeyPath {
    static constexpr size_t kNoIndex = static_cast<size_t>(-1);
    const char* key;
    const char* member = nullptr;
    size_t index = kNoIndex;
    std::string str() const;
};

class EntryReader {
public:
    // obj must be an object or null (a null object has no members); anything else fails.
    // place must outlive the reader and its children.
    EntryReader(SceneValue obj, const std::string& place);

    const std::string& place() const { return m_place; }
    bool has(const char* key) const;         // present, maybe null
    bool hasNonNull(const char* key) const;  // present and not null
    SceneValue raw(const char* key) const;   // absent when missing

    // Float value: missing or null gives def. Non-finite results fail when mustBeFinite.
    float getFloat(const char* key, float def, bool mustBeFinite = true) const;
    // Vector value: an integer means (0, 0); otherwise an object with float values "x", "y".
    b2Vec2 getVec(const char* key, b2Vec2 def = b2Vec2(0, 0), bool mustBeFinite = true) const;
    // Missing gives def; null converts to 0, false or "" as the JSON library does.
    int getInt(const char* key, int def) const;
    bool getBool(const char* key, bool def) const;
    std::string getString(const char* key) const;

    // The member as an object (null when missing or null). The child refers to this reader.
    EntryReader child(const char* key) const;
    // The member as an array; a missing or null member gives a null value (no elements).
    SceneValue getArray(const char* key) const;
    // Vertex arrays {"x": [...], "y": [...]}: as many vertices as "x" has elements.
    std::vector<b2Vec2> getVertices(const char* key, bool mustBeFinite = true) const;

    // The same for values that reach the physics library: finite and at most bound in
    // magnitude, else the read fails.
    float getBounded(const char* key, float def, float bound) const;
    b2Vec2 getBoundedVec(const char* key, float bound) const;
    std::vector<b2Vec2> getBoundedVertices(const char* key, float bound) const;
    // Element i of a float array member (missing elements read as 0).
    float getArrayFloat(SceneValue array, const char* key, size_t i, bool mustBeFinite) const;

    [[noreturn]] void fail(const std::string& keyPath, const char* what) const;
    std::string quoted(const std::string& keyPath) const;

private:
    EntryReader(SceneValue obj, const EntryReader* parent, const char* key);
    // Key path of this reader's object ("polygon.vertices."), built only for messages.
    std::string prefix() const;
    // The member (absent when missing), with one look-up.
    SceneValue find(const char* key) const;
    float decodeOrFail(SceneValue v, const KeyPath& path, bool mustBeFinite) const;
    // Fails unless |f| <= bound.
    float withinOrFail(float f, const KeyPath& path, float bound) const;

    SceneValue m_obj;
    const std::string& m_place;
    const EntryReader* m_parent;
    const char* m_key;
};

// Index suffix of a key path: "x[3]".
std::string indexed(const std::string& key, size_t i);

}  // namespace worldsnap
