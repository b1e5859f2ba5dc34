/*
 * Answers the reader's questions about a value from whichever pointer is set: the RapidJSON node
 * when there is one, else the JsonCpp node, and null when neither is. Kinds and conversions follow
 * JsonCpp, so RapidJSON numbers are sorted into JsonCpp's int and uint split, and scalars are
 * converted by building a Json::Value and using its own conversions. Lookups return new views
 * pointing into the same tree, so they are valid only while the parsed document lives.
 */
#include "SceneValue.h"

#include <cstring>
#include <limits>

namespace worldsnap {

namespace {

using Kind = SceneValue::Kind;

Kind kindOf(const Json::Value& v) {
    switch (v.type()) {
        case Json::nullValue:
            return Kind::Null;
        case Json::intValue:
            return Kind::Int;
        case Json::uintValue:
            return Kind::Uint;
        case Json::realValue:
            return Kind::Real;
        case Json::stringValue:
            return Kind::String;
        case Json::booleanValue:
            return Kind::Bool;
        case Json::arrayValue:
            return Kind::Array;
        case Json::objectValue:
            return Kind::Object;
    }
    // Reached only for a type value outside the enumeration.
    return Kind::Null;
}

// JsonCpp stores a non-negative integer as int up to its int's maximum, as uint beyond.
constexpr uint64_t kLargestJsonInt = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());

Kind kindOf(const FastJsonValue& v) {
    switch (v.GetType()) {
        case rapidjson::kNullType:
            return Kind::Null;
        case rapidjson::kFalseType:
        case rapidjson::kTrueType:
            return Kind::Bool;
        case rapidjson::kStringType:
            return Kind::String;
        case rapidjson::kArrayType:
            return Kind::Array;
        case rapidjson::kObjectType:
            return Kind::Object;
        case rapidjson::kNumberType:
            // RapidJSON keeps numbers with a fraction or exponent, and integers too large for 64
            // bits, as doubles.
            if (v.IsDouble()) return Kind::Real;
            // 2147483648 becomes Uint, 2147483647 Int; negative integers are never Uint64 and fall
            // to Int.
            if (v.IsUint64() && v.GetUint64() > kLargestJsonInt) return Kind::Uint;
            return Kind::Int;
    }
    return Kind::Null;
}

}  // namespace

// Only one pointer is set by the constructors; RapidJSON is tested first.
Kind SceneValue::kind() const {
    if (m_rapid) return kindOf(*m_rapid);
    if (m_json) return kindOf(*m_json);
    return Kind::Null;
}

bool SceneValue::isScalar() const {
    switch (kind()) {
        case Kind::Null:
        case Kind::Int:
        case Kind::Uint:
        case Kind::Real:
        case Kind::Bool:
            return true;
        default:
            return false;
    }
}

Json::Value SceneValue::scalar() const {
    // A JsonCpp scalar is copied as it is; a string or container yields null.
    if (m_json) return isScalar() ? *m_json : Json::Value();
    if (!m_rapid) return Json::Value();
    switch (kindOf(*m_rapid)) {
        case Kind::Int:
            // An Int from RapidJSON is negative or at most 2^31 - 1, so it always fits GetInt64.
            return Json::Value(static_cast<Json::Int64>(m_rapid->GetInt64()));
        case Kind::Uint:
            return Json::Value(static_cast<Json::UInt64>(m_rapid->GetUint64()));
        case Kind::Real:
            return Json::Value(m_rapid->GetDouble());
        case Kind::Bool:
            return Json::Value(m_rapid->GetBool());
        default:
            return Json::Value();
    }
}

const char* SceneValue::stringData() const {
    if (m_rapid && m_rapid->IsString()) return m_rapid->GetString();
    if (m_json && m_json->isString()) {
        const char* begin = nullptr;
        const char* end = nullptr;
        if (m_json->getString(&begin, &end)) return begin;
    }
    // Non-strings give an empty text, pairing with a length of 0 from stringLength.
    return "";
}

size_t SceneValue::stringLength() const {
    if (m_rapid && m_rapid->IsString()) return m_rapid->GetStringLength();
    if (m_json && m_json->isString()) {
        const char* begin = nullptr;
        const char* end = nullptr;
        if (m_json->getString(&begin, &end)) return static_cast<size_t>(end - begin);
    }
    return 0;
}

std::string SceneValue::asString() const {
    // The explicit length keeps NUL bytes inside the text.
    if (isString()) return std::string(stringData(), stringLength());
    // A scalar takes JsonCpp's spelling, e.g. true gives "true".
    return scalar().asString();
}

bool SceneValue::asBool() const {
    if (m_rapid && m_rapid->IsBool()) return m_rapid->GetBool();
    return scalar().asBool();
}

size_t SceneValue::size() const {
    if (m_rapid) return m_rapid->IsArray() ? m_rapid->Size() : 0;
    if (m_json) return m_json->isArray() ? m_json->size() : 0;
    return 0;
}

SceneValue SceneValue::operator[](size_t i) const {
    // Indexing past the end is refused here for both libraries, giving an absent value.
    if (i >= size()) return SceneValue();
    if (m_rapid) return SceneValue((*m_rapid)[static_cast<rapidjson::SizeType>(i)]);
    // Reached only with m_json set, since size() was nonzero.
    return SceneValue((*m_json)[static_cast<Json::ArrayIndex>(i)]);
}

SceneValue SceneValue::member(const char* key, size_t length) const {
    if (m_json) {
        if (!m_json->isObject()) return SceneValue();
        // find takes a begin and end, so keys holding NUL bytes still match.
        const Json::Value* found = m_json->find(key, key + length);
        return found ? SceneValue(*found) : SceneValue();
    }
    if (!m_rapid || !m_rapid->IsObject()) return SceneValue();
    // From the end: JsonCpp keeps the last of repeated keys.
    for (auto m = m_rapid->MemberEnd(); m != m_rapid->MemberBegin();) {
        --m;
        // Lengths are compared first, so memcmp never reads past a shorter name.
        if (m->name.GetStringLength() == length &&
            std::memcmp(m->name.GetString(), key, length) == 0)
            return SceneValue(m->value);
    }
    return SceneValue();
}

}  // namespace worldsnap
