#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace authoring {

namespace {

bool HexBits(const std::string& s, uint32_t& bits) {
    if (s.size() != 8) return false;
    bits = 0;
    for (const char c : s) {
        int d;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else {
            return false;
        }
        bits = bits * 16 + static_cast<uint32_t>(d);
    }
    return true;
}

// Narrowing as the reader narrows: beyond the float range gives an infinity.
float Narrow(double d) {
    if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

}  // namespace

std::string FloatText(float f, NumberStyle style) {
    if (f == 0.0f) return "0";
    if (f == 1.0f) return "1";
    if (style == NumberStyle::Hex || !std::isfinite(f)) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        static const char* kDigits = "0123456789ABCDEF";
        std::string out = "\"";
        for (int shift = 28; shift >= 0; shift -= 4) out += kDigits[(bits >> shift) & 0xF];
        return out + "\"";
    }
    // The shortest digits that read back as f; plain notation where it is short, as the
    // writer's decimal mode writes.
    char buffer[64];
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(f))));
    const std::chars_format format = (exponent >= -5 && exponent <= 16)
                                         ? std::chars_format::fixed
                                         : std::chars_format::scientific;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, f, format);
    // The reader goes through a double; should the two roundings ever disagree, the bits say it
    // exactly instead.
    double back = 0;
    std::from_chars(buffer, result.ptr, back);
    if (Narrow(back) != f) return FloatText(f, NumberStyle::Hex);
    return std::string(buffer, result.ptr);
}

bool FloatOf(const std::string& text, const Node& value, float& out) {
    switch (value.kind) {
        case NodeKind::Number: {
            // from_chars, unlike strtod, does not depend on the locale.
            double d = 0;
            const char* first = text.data() + value.begin;
            const auto result = std::from_chars(first, text.data() + value.end, d);
            if (result.ec == std::errc::result_out_of_range) {
                const std::string token = text.substr(value.begin, value.end - value.begin);
                d = std::strtod(token.c_str(), nullptr);
            } else if (result.ec != std::errc()) {
                return false;
            }
            out = Narrow(d);
            return true;
        }
        case NodeKind::True:
            out = 1.0f;
            return true;
        case NodeKind::False:
            out = 0.0f;
            return true;
        case NodeKind::String: {
            uint32_t bits;
            if (!HexBits(value.str, bits)) return false;
            std::memcpy(&out, &bits, sizeof out);
            return true;
        }
        default:
            return false;
    }
}

NumberStyle StyleOf(const Node& value) {
    uint32_t bits;
    return value.kind == NodeKind::String && HexBits(value.str, bits) ? NumberStyle::Hex
                                                                      : NumberStyle::Decimal;
}

bool IntOf(const std::string& text, const Node& value, int& out) {
    // As the reader converts: a number within int's range, cut to its whole part; true and false
    // as 1 and 0.
    if (value.kind == NodeKind::True || value.kind == NodeKind::False) {
        out = value.kind == NodeKind::True ? 1 : 0;
        return true;
    }
    if (value.kind != NodeKind::Number) return false;
    double d = 0;
    const auto result = std::from_chars(text.data() + value.begin, text.data() + value.end, d);
    if (result.ec != std::errc() || !(d >= std::numeric_limits<int>::min()) ||
        !(d <= std::numeric_limits<int>::max()))
        return false;
    out = static_cast<int>(d);
    return true;
}

}  // namespace authoring
