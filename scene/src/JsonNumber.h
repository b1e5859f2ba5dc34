// A JSON number's text as JsonCpp's reader makes it a value: integers within 64 bits exactly
// (negative ones as signed, non-negative ones as unsigned), everything else, integers beyond
// 64 bits too, as the double strtod gives in the C locale.
#pragma once

#include <cstddef>
#include <cstdint>

namespace worldsnap {

struct JsonNumber {
    enum class Kind { Signed, Unsigned, Real } kind = Kind::Signed;
    int64_t i = 0;
    uint64_t u = 0;
    double d = 0;
};

// False where JsonCpp refuses the number: a double that overflows. text holds a number as
// strict JSON spells it (RapidJSON has checked that).
bool decodeJsonNumber(const char* text, size_t length, JsonNumber& out);

}  // namespace worldsnap
