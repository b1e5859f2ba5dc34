#include "EntryReader.h"

#include <cmath>
#include <cstdio>
#include <cstring>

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

std::string indexed(const std::string& key, Json::ArrayIndex i) {
    return key + "[" + std::to_string(i) + "]";
}

EntryReader::EntryReader(const Json::Value& obj, const std::string& place)
    : m_obj(obj), m_place(place), m_parent(nullptr), m_key(nullptr) {
    if (!m_obj.isNull() && !m_obj.isObject()) throw ReadFailure{m_place + " is not an object"};
}

EntryReader::EntryReader(const Json::Value& obj, const EntryReader* parent, const char* key)
    : m_obj(obj), m_place(parent->m_place), m_parent(parent), m_key(key) {
    if (!m_obj.isNull() && !m_obj.isObject()) parent->fail(key, "is not an object");
}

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

const Json::Value* EntryReader::find(const char* key) const {
    if (!m_obj.isObject()) return nullptr;
    return m_obj.find(key, key + std::strlen(key));
}

bool EntryReader::has(const char* key) const {
    return find(key) != nullptr;
}

bool EntryReader::hasNonNull(const char* key) const {
    const Json::Value* v = find(key);
    return v && !v->isNull();
}

const Json::Value& EntryReader::raw(const char* key) const {
    static const Json::Value kNull;
    const Json::Value* v = find(key);
    return v ? *v : kNull;
}

float EntryReader::decodeOrFail(const Json::Value& v, const std::string& keyPath,
                                bool mustBeFinite) const {
    float f = 0;
    switch (decodeFloat(v, f)) {
        case FloatDecode::Ok:
            break;
        case FloatDecode::BadHex:
            fail(keyPath, "is not eight hexadecimal digits");
        case FloatDecode::NotNumber:
            fail(keyPath, "is not a number");
    }
    if (mustBeFinite && !std::isfinite(f)) fail(keyPath, "is not finite");
    return f;
}

float EntryReader::getFloat(const char* key, float def, bool mustBeFinite) const {
    const Json::Value* v = find(key);
    if (!v || v->isNull()) return def;
    return decodeOrFail(*v, key, mustBeFinite);
}

b2Vec2 EntryReader::getVec(const char* key, b2Vec2 def, bool mustBeFinite) const {
    const Json::Value* found = find(key);
    if (!found) return def;
    const Json::Value& v = *found;
    if (v.isIntegral()) return b2Vec2(0, 0);
    if (v.isNull()) return b2Vec2(0, 0);
    if (!v.isObject()) fail(key, "is not a vector");
    float x = 0, y = 0;
    static const char kX[] = "x";
    static const char kY[] = "y";
    const Json::Value* vx = v.find(kX, kX + 1);
    const Json::Value* vy = v.find(kY, kY + 1);
    if (vx && !vx->isNull()) x = decodeOrFail(*vx, std::string(key) + ".x", mustBeFinite);
    if (vy && !vy->isNull()) y = decodeOrFail(*vy, std::string(key) + ".y", mustBeFinite);
    return b2Vec2(x, y);
}

int EntryReader::getInt(const char* key, int def) const {
    const Json::Value* found = find(key);
    if (!found) return def;
    const Json::Value& v = *found;
    if (!isScalar(v) || !v.isConvertibleTo(Json::intValue)) fail(key, "is not an integer");
    return v.asInt();
}

bool EntryReader::getBool(const char* key, bool def) const {
    const Json::Value* found = find(key);
    if (!found) return def;
    const Json::Value& v = *found;
    if (!isScalar(v)) fail(key, "is not a boolean");
    return v.asBool();
}

std::string EntryReader::getString(const char* key) const {
    const Json::Value* found = find(key);
    if (!found) return std::string();
    const Json::Value& v = *found;
    if (!isScalar(v) && !v.isString()) fail(key, "is not a string");
    return v.asString();
}

EntryReader EntryReader::child(const char* key) const {
    return EntryReader(raw(key), this, key);
}

const Json::Value& EntryReader::getArray(const char* key) const {
    const Json::Value& v = raw(key);
    if (!v.isNull() && !v.isArray()) fail(key, "is not an array");
    return v;
}

float EntryReader::getArrayFloat(const Json::Value& array, const char* key, Json::ArrayIndex i,
                                 bool mustBeFinite) const {
    if (i >= array.size()) return 0;
    return decodeOrFail(array[i], indexed(key, i), mustBeFinite);
}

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

float EntryReader::withinOrFail(float f, const std::string& keyPath, float bound) const {
    if (!(std::fabs(f) <= bound)) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g", static_cast<double>(bound));
        throw ReadFailure{m_place + ": " + quoted(keyPath) + " is out of range (more than " +
                          limit + " from 0)"};
    }
    return f;
}

float EntryReader::getBounded(const char* key, float def, float bound) const {
    return withinOrFail(getFloat(key, def), key, bound);
}

b2Vec2 EntryReader::getBoundedVec(const char* key, float bound) const {
    const b2Vec2 v = getVec(key);
    withinOrFail(v.x, std::string(key) + ".x", bound);
    withinOrFail(v.y, std::string(key) + ".y", bound);
    return v;
}

std::vector<b2Vec2> EntryReader::getBoundedVertices(const char* key, float bound) const {
    std::vector<b2Vec2> vertices = getVertices(key);
    const EntryReader arrays = child(key);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const auto at = static_cast<Json::ArrayIndex>(i);
        arrays.withinOrFail(vertices[i].x, indexed("x", at), bound);
        arrays.withinOrFail(vertices[i].y, indexed("y", at), bound);
    }
    return vertices;
}

}  // namespace worldsnap
