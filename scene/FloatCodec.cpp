/*
 * Converts between floats and the two forms a scene file stores them in: eight hex digits carrying
 * the exact bit pattern, or plain JSON values. decodeFloat is the one way to read a JSON value. It
 * turns null and booleans into 0 or 1, rounds numbers to float, and reads strings only as hex
 * bits. doubleToFloat maps a double that is too large to an infinity.
 */
#include "FloatCodec.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace worldsnap {

std::string floatBitsToHex(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    char buf[9];
    // The buffer holds eight digits plus the terminating NUL, and %08X pads with zeros, so the
    // result is always eight uppercase digits; for example, 1.0f gives "3F800000".
    std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(bits));
    return std::string(buf, 8);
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
    // Exactly eight digits are needed, most significant first, in either case.
    if (s.size() != 8) return false;
    uint32_t bits = 0;
    for (char c : s) {
        const int d = hexDigit(c);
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
    // Converting a double outside the float range with static_cast is undefined, so those values
    // are mapped to infinity here.
    if (d >= limit) return std::numeric_limits<float>::infinity();
    if (d <= -limit) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

FloatDecode decodeFloat(const Json::Value& v, float& out) {
    switch (v.type()) {
        case Json::nullValue:
            out = 0;
            return FloatDecode::Ok;
        case Json::intValue:
            // Integers too large for 24 bits of mantissa round to the nearest float.
            out = static_cast<float>(v.asLargestInt());
            return FloatDecode::Ok;
        case Json::uintValue:
            out = static_cast<float>(v.asLargestUInt());
            return FloatDecode::Ok;
        case Json::realValue:
            out = doubleToFloat(v.asDouble());
            return FloatDecode::Ok;
        case Json::booleanValue:
            out = v.asBool() ? 1.0f : 0.0f;
            return FloatDecode::Ok;
        case Json::stringValue:
            // A string that is not eight hex digits is BadHex; arrays and objects fall to
            // NotNumber.
            return parseHexFloat(v.asString(), out) ? FloatDecode::Ok : FloatDecode::BadHex;
        default:
            return FloatDecode::NotNumber;
    }
}

}  // namespace worldsnap
