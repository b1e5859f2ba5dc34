// One value of a parsed scene, whichever JSON library parsed it: JsonCpp for the public functions
// that take a Json::Value, RapidJSON for scene text. The reader's rules are written once against
// this view, and each conversion behaves as JsonCpp's does, so a scene reads the same both ways.
#pragma once

#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "FastJson.h"

namespace worldsnap {

class SceneValue {
public:
    // The kinds JsonCpp gives a parsed value. Integers that fit JsonCpp's int (every negative
    // 64-bit one and non-negative ones up to 2^31 - 1) are Int, larger non-negative ones Uint;
    // numbers with a fraction or an exponent, and integers beyond 64 bits, are Real.
    enum class Kind : uint8_t { Null, Int, Uint, Real, String, Bool, Array, Object };

    // An absent value: a member that is not there. It reads as null.
    SceneValue() = default;
    explicit SceneValue(const Json::Value& value) : m_json(&value) {}
    explicit SceneValue(const FastJsonValue& value) : m_rapid(&value) {}

    bool exists() const { return m_json || m_rapid; }
    Kind kind() const;
    bool isNull() const { return kind() == Kind::Null; }
    bool isObject() const { return kind() == Kind::Object; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isString() const { return kind() == Kind::String; }
    bool isBool() const { return kind() == Kind::Bool; }
    // Null, a number or a bool: what JsonCpp converts between freely.
    bool isScalar() const;

    // A scalar as JsonCpp holds it, for the conversions the reader shares with JsonCpp
    // (isConvertibleTo, asInt, asBool, asString, isIntegral); null for anything else.
    Json::Value scalar() const;
    // The text of a string value (it may hold NUL bytes); empty for anything else.
    const char* stringData() const;
    size_t stringLength() const;
    // JsonCpp's asString: the text of a string, a scalar's JsonCpp spelling. Not for containers.
    std::string asString() const;
    bool asBool() const;

    // Elements of an array (0 for anything else) and element i (absent past the end).
    size_t size() const;
    SceneValue operator[](size_t i) const;
    // The member of an object named key (the last one when the text repeats the key, which is
    // the one JsonCpp keeps); absent when there is none or this is not an object.
    SceneValue member(const char* key, size_t length) const;

private:
    const Json::Value* m_json = nullptr;
    const FastJsonValue* m_rapid = nullptr;
};

}  // namespace worldsnap
