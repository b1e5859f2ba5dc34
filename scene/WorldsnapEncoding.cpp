// Float and vector encodings of the scene file.
#include <cmath>

#include "FloatCodec.h"
#include "Worldsnap.h"

namespace {

// A decimal scene cannot hold NaN or the infinities as JSON numbers; those keep their exact
// bits as hexadecimal strings, which every reader of the format accepts in either mode.
Json::Value decimalOrHex(float f) {
    // A finite float widens exactly to double, so reading it back as float gives the same value.
    if (std::isfinite(f)) return Json::Value(static_cast<double>(f));
    return Json::Value(worldsnap::floatBitsToHex(f));
}

}  // namespace

std::string Worldsnap::floatToHex(float f) {
    return worldsnap::floatBitsToHex(f);
}

float Worldsnap::hexToFloat(const std::string& str) {
    float f = 0;
    // A malformed string quietly reads as 0 here, while EntryReader refuses it.
    return worldsnap::parseHexFloat(str, f) ? f : 0.0f;
}

// In both modes 0 and 1 are written as JSON integers; other values become decimal or hex depending
// on m_decimalFloats.
void Worldsnap::encodeFloat(float f, Json::Value& slot) const {
    if (f == 0)
        slot = 0;
    else if (f == 1)
        slot = 1;
    else if (m_decimalFloats)
        slot = decimalOrHex(f);
    else
        slot = floatToHex(f);
}

// In hex mode, array elements go through encodeFloat, so 0 and 1 are integers there as well.
void Worldsnap::encodeArrayFloat(float f, Json::Value& slot) const {
    // Decimal array elements are always reals, also 0 and 1.
    if (m_decimalFloats)
        slot = decimalOrHex(f);
    else
        encodeFloat(f, slot);
}

void Worldsnap::encodeVector(b2Vec2 vec, Json::Value& slot) const {
    static const Json::StaticString kX("x"), kY("y");
    // The zero vector is written as a bare 0, which both jsonToVec and EntryReader::getVec read
    // back as (0, 0).
    if (vec.x == 0 && vec.y == 0) {
        slot = 0;
        return;
    }
    slot = Json::Value(Json::objectValue);
    encodeFloat(vec.x, slot[kX]);
    encodeFloat(vec.y, slot[kY]);
}

void Worldsnap::floatToJson(const char* name, float f, Json::Value& value) {
    encodeFloat(f, value[name]);
}

// A non-negative index writes into that element of the array under name; the array grows to reach
// it.
void Worldsnap::vecToJson(const char* name, float f, Json::Value& value, int index) {
    if (index < 0)
        encodeFloat(f, value[name]);
    else
        encodeArrayFloat(f, value[name][static_cast<Json::ArrayIndex>(index)]);
}

void Worldsnap::vecToJson(const char* name, b2Vec2 vec, Json::Value& value, int index) {
    if (index < 0) {
        encodeVector(vec, value[name]);
        return;
    }
    encodeVertex(vec, value[name], index);
}

// A vertex is split across the parallel "x" and "y" arrays of the slot, the layout that
// getVertices reads.
void Worldsnap::encodeVertex(b2Vec2 vec, Json::Value& arrays, int index) const {
    static const Json::StaticString kX("x"), kY("y");
    const auto i = static_cast<Json::ArrayIndex>(index);
    encodeArrayFloat(vec.x, arrays[kX][i]);
    encodeArrayFloat(vec.y, arrays[kY][i]);
}

// This never fails: a missing key, a non-array, an index past the end, a null or an undecodable
// value all give defaultValue.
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
        // An integral value or a null is the zero vector; any other non-object gives the default.
        if (member.isIntegral()) return b2Vec2(0, 0);
        if (!member.isObject()) return member.isNull() ? b2Vec2(0, 0) : defaultValue;
        return b2Vec2(jsonToFloat("x", member, -1, 0), jsonToFloat("y", member, -1, 0));
    }
    // With an index, the member must be an object of parallel arrays.
    if (!member.isObject()) return member.isNull() ? b2Vec2(0, 0) : defaultValue;
    // Missing elements read as 0.
    return b2Vec2(jsonToFloat("x", member, index, 0), jsonToFloat("y", member, index, 0));
}
