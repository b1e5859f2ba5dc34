/*
 * Reads typed values out of one JSON object of a scene and throws a ReadFailure whose reason names
 * the place, the key path and what is wrong. A reader for a nested object (from child) keeps a
 * pointer to its parent and the key it came from. The dotted prefix of a message is therefore
 * built by walking up the parents only when a read fails. Float members go through decodeFloat,
 * then an optional finite check, then, for the bounded getters, a magnitude check. Vertex arrays
 * pair their "x" and "y" elements by index.
 */
#include "EntryReader.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "FloatCodec.h"

namespace worldsnap {

std::string indexed(const std::string& key, size_t i) {
    return key + "[" + std::to_string(i) + "]";
}

std::string KeyPath::str() const {
    // An index wins over a member: {"x", nullptr, 3} gives "x[3]" and {"pos", "y"} gives "pos.y".
    if (index != kNoIndex) return indexed(key, index);
    if (member) return std::string(key) + "." + member;
    return key;
}

EntryReader::EntryReader(SceneValue obj, const std::string& place)
    : m_obj(obj), m_place(place), m_parent(nullptr), m_key(nullptr) {
    if (!m_obj.isNull() && !m_obj.isObject()) throw ReadFailure{m_place + " is not an object"};
}

// A child shares the root's place string by reference, so messages from any depth begin with the
// same place.
EntryReader::EntryReader(SceneValue obj, const EntryReader* parent, const char* key)
    : m_obj(obj), m_place(parent->m_place), m_parent(parent), m_key(key) {
    if (!m_obj.isNull() && !m_obj.isObject()) parent->fail(key, "is not an object");
}

// Each level adds its key and a dot: a child "vertices" of a child "polygon" gives
// "polygon.vertices.", and the root adds nothing.
std::string EntryReader::prefix() const {
    if (!m_parent) return std::string();
    return m_parent->prefix() + m_key + ".";
}

std::string EntryReader::quoted(const std::string& keyPath) const {
    return "\"" + prefix() + keyPath + "\"";
}

void EntryReader::fail(const std::string& keyPath, const char* what) const {
    throw ReadFailure{m_place + ": " + quoted(keyPath) + " " + what};
}

SceneValue EntryReader::find(const char* key) const {
    return m_obj.member(key, std::strlen(key));
}

bool EntryReader::has(const char* key) const {
    return find(key).exists();
}

bool EntryReader::hasNonNull(const char* key) const {
    return !find(key).isNull();
}

SceneValue EntryReader::raw(const char* key) const {
    return find(key);
}

float EntryReader::decodeOrFail(SceneValue v, const KeyPath& path, bool mustBeFinite) const {
    float f = 0;
    // fail always throws, so a case that reaches it never continues into the next case or the
    // finite check.
    switch (decodeFloat(v, f)) {
        case FloatDecode::Ok:
            break;
        case FloatDecode::BadHex:
            fail(path.str(), "is not eight hexadecimal digits");
        case FloatDecode::NotNumber:
            fail(path.str(), "is not a number");
    }
    if (mustBeFinite && !std::isfinite(f)) fail(path.str(), "is not finite");
    return f;
}

float EntryReader::getFloat(const char* key, float def, bool mustBeFinite) const {
    const SceneValue v = find(key);
    // An absent member also tests as null here, so missing and null both give def.
    if (v.isNull()) return def;
    return decodeOrFail(v, KeyPath{key}, mustBeFinite);
}

b2Vec2 EntryReader::getVec(const char* key, b2Vec2 def, bool mustBeFinite) const {
    const SceneValue v = find(key);
    if (!v.exists()) return def;
    // Unlike a missing member, an explicit null gives (0, 0) rather than def.
    if (v.isNull()) return b2Vec2(0, 0);
    if (!v.isObject()) {
        // Any integer stands for (0, 0), also a real with an integral value, as JsonCpp sees it.
        if (v.isScalar() && v.scalar().isIntegral()) return b2Vec2(0, 0);
        fail(key, "is not a vector");
    }
    // A missing or null "x" or "y" stays 0, so {"x": 2} reads as (2, 0).
    float x = 0, y = 0;
    const SceneValue vx = v.member("x", 1);
    const SceneValue vy = v.member("y", 1);
    if (!vx.isNull()) x = decodeOrFail(vx, KeyPath{key, "x"}, mustBeFinite);
    if (!vy.isNull()) y = decodeOrFail(vy, KeyPath{key, "y"}, mustBeFinite);
    return b2Vec2(x, y);
}

int EntryReader::getInt(const char* key, int def) const {
    const SceneValue found = find(key);
    if (!found.exists()) return def;
    if (!found.isScalar()) fail(key, "is not an integer");
    const Json::Value v = found.scalar();
    if (!v.isConvertibleTo(Json::intValue)) fail(key, "is not an integer");
    return v.asInt();
}

bool EntryReader::getBool(const char* key, bool def) const {
    const SceneValue v = find(key);
    if (!v.exists()) return def;
    if (!v.isScalar()) fail(key, "is not a boolean");
    return v.asBool();
}

std::string EntryReader::getString(const char* key) const {
    const SceneValue v = find(key);
    if (!v.exists()) return std::string();
    if (!v.isScalar() && !v.isString()) fail(key, "is not a string");
    return v.asString();
}

EntryReader EntryReader::child(const char* key) const {
    return EntryReader(raw(key), this, key);
}

SceneValue EntryReader::getArray(const char* key) const {
    const SceneValue v = raw(key);
    if (!v.isNull() && !v.isArray()) fail(key, "is not an array");
    return v;
}

float EntryReader::getArrayFloat(SceneValue array, const char* key, size_t i,
                                 bool mustBeFinite) const {
    // An index past the end gives 0 without looking at any element.
    if (i >= array.size()) return 0;
    return decodeOrFail(array[i], KeyPath{key, nullptr, i}, mustBeFinite);
}

std::vector<b2Vec2> EntryReader::getVertices(const char* key, bool mustBeFinite) const {
    const EntryReader arrays = child(key);
    const SceneValue xs = arrays.getArray("x");
    const SceneValue ys = arrays.getArray("y");
    // The count comes from "x" alone. A shorter "y" pads with zeros and extra "y" elements are
    // ignored: x [1, 2] with y [5] gives (1, 5) and (2, 0).
    const size_t n = xs.size();
    std::vector<b2Vec2> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        out.emplace_back(arrays.getArrayFloat(xs, "x", i, mustBeFinite),
                         arrays.getArrayFloat(ys, "y", i, mustBeFinite));
    }
    return out;
}

float EntryReader::withinOrFail(float f, const KeyPath& path, float bound) const {
    // The negated test also rejects NaN, which compares false with everything. With bound 1e6, a
    // value of 2e6 fails with "is out of range (more than 1e+06 from 0)".
    if (!(std::fabs(f) <= bound)) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g", static_cast<double>(bound));
        throw ReadFailure{m_place + ": " + quoted(path.str()) + " is out of range (more than " +
                          limit + " from 0)"};
    }
    return f;
}

float EntryReader::getBounded(const char* key, float def, float bound) const {
    // getFloat already rejects non-finite values, so only the magnitude is left to check here.
    return withinOrFail(getFloat(key, def), KeyPath{key}, bound);
}

b2Vec2 EntryReader::getBoundedVec(const char* key, float bound) const {
    const b2Vec2 v = getVec(key);
    withinOrFail(v.x, KeyPath{key, "x"}, bound);
    withinOrFail(v.y, KeyPath{key, "y"}, bound);
    return v;
}

std::vector<b2Vec2> EntryReader::getBoundedVertices(const char* key, float bound) const {
    std::vector<b2Vec2> vertices = getVertices(key);
    // A child reader for the same key is made again so that messages carry its prefix, as in
    // "vertices.x[2]" rather than a bare "x[2]".
    const EntryReader arrays = child(key);
    for (size_t i = 0; i < vertices.size(); ++i) {
        arrays.withinOrFail(vertices[i].x, KeyPath{"x", nullptr, i}, bound);
        arrays.withinOrFail(vertices[i].y, KeyPath{"y", nullptr, i}, bound);
    }
    return vertices;
}

}  // namespace worldsnap
