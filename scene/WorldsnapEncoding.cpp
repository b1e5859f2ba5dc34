// Float and vector encodings of the scene file.
#include <cmath>

#include "FloatCodec.h"
#include "Worldsnap.h"

namespace {

// A decimal scene cannot hold NaN or the infinities as JSON numbers; those keep their exact
// bits as hexadecimal strings, which every reader of the format accepts in either mode.
Json::Value decimalOrHex(float f) {
    if (std::isfinite(f)) return Json::Value(static_cast<double>(f));
    return Json::Value(worldsnap::floatBitsToHex(f));
}

}  // namespace

std::string Worldsnap::floatToHex(float f) {
    return worldsnap::floatBitsToHex(f);
}

float Worldsnap::hexToFloat(const std::string& str) {
    float f = 0;
    return worldsnap::parseHexFloat(str, f) ? f : 0.0f;
}

void Worldsnap::floatToJson(const char* name, float f, Json::Value& value) {
    if (f == 0)
        value[name] = 0;
    else if (f == 1)
        value[name] = 1;
    else if (m_decimalFloats)
        value[name] = decimalOrHex(f);
    else
        value[name] = floatToHex(f);
}

void Worldsnap::vecToJson(const char* name, float f, Json::Value& value, int index) {
    if (index < 0) {
        floatToJson(name, f, value);
        return;
    }
    Json::Value& element = value[name][static_cast<Json::ArrayIndex>(index)];
    if (m_decimalFloats)
        element = decimalOrHex(f);
    else if (f == 0)
        element = 0;
    else if (f == 1)
        element = 1;
    else
        element = floatToHex(f);
}

void Worldsnap::vecToJson(const char* name, b2Vec2 vec, Json::Value& value, int index) {
    if (index < 0) {
        if (vec.x == 0 && vec.y == 0) {
            value[name] = 0;
        } else {
            Json::Value& v = value[name];
            v = Json::Value(Json::objectValue);
            floatToJson("x", vec.x, v);
            floatToJson("y", vec.y, v);
        }
        return;
    }
    vecToJson("x", vec.x, value[name], index);
    vecToJson("y", vec.y, value[name], index);
}

float Worldsnap::jsonToFloat(const char* name, const Json::Value& value, int index,
                             float defaultValue) {
    if (!value.isObject() || !value.isMember(name)) return defaultValue;
    const Json::Value& member = value[name];
    const Json::Value* v = &member;
    if (index >= 0) {
        if (!member.isArray()) return defaultValue;
        const auto i = static_cast<Json::ArrayIndex>(index);
        if (i >= member.size()) return defaultValue;
        v = &member[i];
    }
    if (v->isNull()) return defaultValue;
    float f = 0;
    return worldsnap::decodeFloat(*v, f) == worldsnap::FloatDecode::Ok ? f : defaultValue;
}

b2Vec2 Worldsnap::jsonToVec(const char* name, const Json::Value& value, int index,
                            b2Vec2 defaultValue) {
    if (!value.isObject() || !value.isMember(name)) return defaultValue;
    const Json::Value& member = value[name];
    if (index < 0) {
        if (member.isIntegral()) return b2Vec2(0, 0);
        if (!member.isObject()) return member.isNull() ? b2Vec2(0, 0) : defaultValue;
        return b2Vec2(jsonToFloat("x", member, -1, 0), jsonToFloat("y", member, -1, 0));
    }
    if (!member.isObject()) return member.isNull() ? b2Vec2(0, 0) : defaultValue;
    // Missing elements read as 0.
    return b2Vec2(jsonToFloat("x", member, index, 0), jsonToFloat("y", member, index, 0));
}
