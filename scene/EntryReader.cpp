/*
 * Reads typed fields from one JSON object of a scene and throws ReadFailure when a value has the
 * wrong type, naming the place and the dotted key path. A missing key gives the caller's default.
 * A null gives its default only in getFloat; the other getters turn it into zero, false or an
 * empty string. child makes a reader for a nested object that shares the place and extends the
 * prefix, so errors read like "fixture.shape.x". Floats go through decodeFloat, so both JSON
 * numbers and eight-digit hex strings are accepted.
 */
#include "EntryReader.h"

#include <cmath>
#include <utility>

#include "FloatCodec.h"

namespace worldsnap {

namespace {

bool isScalar(const Json::Value& v) {
    switch (v.type()) {
        case Json::nullValue:
        case Json::intValue:
        case Json::uintValue:
        case Json::realValue:
        case Json::booleanValue:
            return true;
        default:
            return false;
    }
}

}  // namespace

// For example, indexed("x", 2) gives "x[2]".
std::string indexed(const std::string& key, Json::ArrayIndex i) {
    return key + "[" + std::to_string(i) + "]";
}

// Null is allowed, so a reader over a missing child works and every has() on it is false.
EntryReader::EntryReader(const Json::Value& obj, std::string place, std::string keyPrefix)
    : m_obj(obj), m_place(std::move(place)), m_prefix(std::move(keyPrefix)) {
    if (!m_obj.isNull() && !m_obj.isObject()) {
        if (m_prefix.empty()) throw ReadFailure{m_place + " is not an object"};
        std::string path = m_prefix;
        // A prefix such as "fixture." becomes "fixture" in the message.
        path.pop_back();  // drop the trailing '.'
        throw ReadFailure{m_place + ": \"" + path + "\" is not an object"};
    }
}

// For example, prefix "body." and key "angle" give "\"body.angle\"".
std::string EntryReader::quoted(const std::string& keyPath) const {
    return "\"" + m_prefix + keyPath + "\"";
}

void EntryReader::fail(const std::string& keyPath, const char* what) const {
    throw ReadFailure{m_place + ": " + quoted(keyPath) + " " + what};
}

bool EntryReader::has(const char* key) const {
    // The isObject test lets a reader over null answer false instead of asking a non-object for a
    // member.
    return m_obj.isObject() && m_obj.isMember(key);
}

bool EntryReader::hasNonNull(const char* key) const {
    return has(key) && !m_obj[key].isNull();
}

const Json::Value& EntryReader::raw(const char* key) const {
    return m_obj[key];
}

float EntryReader::decodeOrFail(const Json::Value& v, const std::string& keyPath,
                                bool mustBeFinite) const {
    float f = 0;
    // fail throws, so the BadHex and NotNumber cases never reach the finiteness test or the
    // return.
    switch (decodeFloat(v, f)) {
        case FloatDecode::Ok:
            break;
        case FloatDecode::BadHex:
            fail(keyPath, "is not eight hexadecimal digits");
        case FloatDecode::NotNumber:
            fail(keyPath, "is not a number");
    }
    // The test runs after decoding, so a hex string holding NaN or an infinity is refused as well
    // when finiteness is required.
    if (mustBeFinite && !std::isfinite(f)) fail(keyPath, "is not finite");
    return f;
}

float EntryReader::getFloat(const char* key, float def, bool mustBeFinite) const {
    if (!hasNonNull(key)) return def;
    return decodeOrFail(m_obj[key], key, mustBeFinite);
}

b2Vec2 EntryReader::getVec(const char* key, b2Vec2 def, bool mustBeFinite) const {
    if (!has(key)) return def;
    const Json::Value& v = m_obj[key];
    // Any integral value reads as the zero vector, matching the bare 0 that encodeVector writes
    // for it.
    if (v.isIntegral()) return b2Vec2(0, 0);
    if (!v.isNull() && !v.isObject()) fail(key, "is not a vector");
    const std::string k(key);
    float x = 0, y = 0;
    // A missing or null component reads as 0.
    if (v.isObject() && v.isMember("x") && !v["x"].isNull())
        x = decodeOrFail(v["x"], k + ".x", mustBeFinite);
    if (v.isObject() && v.isMember("y") && !v["y"].isNull())
        y = decodeOrFail(v["y"], k + ".y", mustBeFinite);
    return b2Vec2(x, y);
}

int EntryReader::getInt(const char* key, int def) const {
    if (!has(key)) return def;
    const Json::Value& v = m_obj[key];
    // Only scalars are tested for conversion, so a numeric string such as "3" is refused.
    if (!isScalar(v) || !v.isConvertibleTo(Json::intValue)) fail(key, "is not an integer");
    return v.asInt();
}

bool EntryReader::getBool(const char* key, bool def) const {
    if (!has(key)) return def;
    const Json::Value& v = m_obj[key];
    // Any scalar is accepted: a nonzero number reads as true, and null as false.
    if (!isScalar(v)) fail(key, "is not a boolean");
    return v.asBool();
}

std::string EntryReader::getString(const char* key) const {
    // A missing key gives an empty string, as there is no default parameter; numbers and booleans
    // are turned into text.
    if (!has(key)) return std::string();
    const Json::Value& v = m_obj[key];
    if (!isScalar(v) && !v.isString()) fail(key, "is not a string");
    return v.asString();
}

EntryReader EntryReader::child(const char* key) const {
    static const Json::Value kNull;
    // A missing key gives a reader over the static null, whose getters all return their defaults.
    return EntryReader(has(key) ? m_obj[key] : kNull, m_place, m_prefix + key + ".");
}

const Json::Value& EntryReader::getArray(const char* key) const {
    static const Json::Value kNull;
    // The static null has size 0, so a caller's loop over it runs no times.
    if (!has(key)) return kNull;
    const Json::Value& v = m_obj[key];
    if (!v.isNull() && !v.isArray()) fail(key, "is not an array");
    return v;
}

float EntryReader::getArrayFloat(const Json::Value& array, const char* key, Json::ArrayIndex i,
                                 bool mustBeFinite) const {
    // An index past the end reads 0; this lets the y array be shorter than x.
    if (i >= array.size()) return 0;
    return decodeOrFail(array[i], indexed(key, i), mustBeFinite);
}

// Vertices are stored as parallel "x" and "y" arrays, and the count comes from x. For example,
// three x values and two y values give a third vertex with y = 0.
std::vector<b2Vec2> EntryReader::getVertices(const char* key, bool mustBeFinite) const {
    const EntryReader arrays = child(key);
    const Json::Value& xs = arrays.getArray("x");
    const Json::Value& ys = arrays.getArray("y");
    std::vector<b2Vec2> out;
    out.reserve(xs.size());
    for (Json::ArrayIndex i = 0; i < xs.size(); ++i) {
        out.emplace_back(arrays.getArrayFloat(xs, "x", i, mustBeFinite),
                         arrays.getArrayFloat(ys, "y", i, mustBeFinite));
    }
    return out;
}

}  // namespace worldsnap
