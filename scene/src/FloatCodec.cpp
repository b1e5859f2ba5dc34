/*
 * Converts between floats and the scene format's two encodings: eight hexadecimal digits holding a
 * float's exact bits, and JSON numbers narrowed from double. decodeFloat maps each kind of scene
 * value to a float, or to the reason it cannot be one. The Json::Value overload wraps its value in
 * a SceneValue so that both kinds of parsed scene share one path.
 */
#include "FloatCodec.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace worldsnap {

std::string floatBitsToHex(float f) {
    // The same text as printf's "%08X" of the bits, without the formatting machinery.
    static const char kDigits[] = "0123456789ABCDEF";
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    std::string out(8, '0');
    // Digits are filled from the last one backwards, taking the lowest four bits each time: 1.0f,
    // whose bits are 0x3F800000, gives "3F800000".
    for (int i = 7; i >= 0; --i, bits >>= 4) out[static_cast<size_t>(i)] = kDigits[bits & 0xFu];
    return out;
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

bool parseHexFloat(const std::string& s, float& out) {
    return parseHexFloat(s.data(), s.size(), out);
}

bool parseHexFloat(const char* s, size_t length, float& out) {
    // Only exactly eight digits are accepted, with no sign or prefix, and out is written only on
    // success.
    if (length != 8) return false;
    uint32_t bits = 0;
    for (size_t i = 0; i < length; ++i) {
        const int d = hexDigit(s[i]);
        if (d < 0) return false;
        bits = (bits << 4) | static_cast<uint32_t>(d);
    }
    std::memcpy(&out, &bits, sizeof out);
    return true;
}

float doubleToFloat(double d) {
    // Halfway between the largest float and the next power of two: from here on the nearest
    // float is infinity.
    const double limit = 3.4028235677973366e38;
    if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
    // Converting a double outside the float range is undefined in C++, hence the explicit
    // saturation. Values below the limit but above the largest float round down to the largest
    // float.
    if (d >= limit) return std::numeric_limits<float>::infinity();
    if (d <= -limit) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

FloatDecode decodeFloat(const SceneValue& v, float& out) {
    switch (v.kind()) {
        case SceneValue::Kind::Null:
            out = 0;
            return FloatDecode::Ok;
        case SceneValue::Kind::Int:
            // Integers above 2^24 may lose precision when converted: 16777217 becomes 16777216.
            out = static_cast<float>(v.scalar().asLargestInt());
            return FloatDecode::Ok;
        case SceneValue::Kind::Uint:
            out = static_cast<float>(v.scalar().asLargestUInt());
            return FloatDecode::Ok;
        case SceneValue::Kind::Real:
            out = doubleToFloat(v.scalar().asDouble());
            return FloatDecode::Ok;
        case SceneValue::Kind::Bool:
            out = v.asBool() ? 1.0f : 0.0f;
            return FloatDecode::Ok;
        case SceneValue::Kind::String:
            return parseHexFloat(v.stringData(), v.stringLength(), out) ? FloatDecode::Ok
                                                                        : FloatDecode::BadHex;
        default:
            return FloatDecode::NotNumber;
    }
}

FloatDecode decodeFloat(const Json::Value& v, float& out) {
    return decodeFloat(SceneValue(v), out);
}

}  // namespace worldsnap
