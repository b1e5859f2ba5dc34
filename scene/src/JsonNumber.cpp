#include "JsonNumber.h"

#include <locale.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace worldsnap {

namespace {

// JsonCpp reads reals with a stream in the classic locale, which parses with strtod.
locale_t classicLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

bool decodeReal(const char* text, size_t length, JsonNumber& out) {
    const std::string token(text, length);  // strtod wants the number to end
    const locale_t c = classicLocale();
    const double d = c ? strtod_l(token.c_str(), nullptr, c) : std::strtod(token.c_str(), nullptr);
    // Past the largest double the stream fails, and JsonCpp refuses the text.
    if (std::isinf(d)) return false;
    out.kind = JsonNumber::Kind::Real;
    out.d = d;
    return true;
}

}  // namespace

bool decodeJsonNumber(const char* text, size_t length, JsonNumber& out) {
    bool integer = true;
    for (size_t k = 0; k < length; ++k)
        if (text[k] == '.' || text[k] == 'e' || text[k] == 'E') integer = false;
    if (!integer) return decodeReal(text, length, out);

    const bool negative = length > 0 && text[0] == '-';
    // The largest magnitude that stays an integer: 2^63 below zero, 2^64 - 1 above.
    const uint64_t largest = negative ? uint64_t{1} << 63 : std::numeric_limits<uint64_t>::max();
    uint64_t value = 0;
    for (size_t k = negative ? 1 : 0; k < length; ++k) {
        const auto digit = static_cast<uint64_t>(text[k] - '0');
        if (value > (largest - digit) / 10) return decodeReal(text, length, out);
        value = value * 10 + digit;
    }
    if (negative) {
        out.kind = JsonNumber::Kind::Signed;
        out.i = value == (uint64_t{1} << 63) ? std::numeric_limits<int64_t>::min()
                                             : -static_cast<int64_t>(value);
    } else {
        out.kind = JsonNumber::Kind::Unsigned;
        out.u = value;
    }
    return true;
}

}  // namespace worldsnap
