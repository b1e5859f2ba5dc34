// The scene file's two float forms: eight hexadecimal digits holding the exact bits of a float,
// and plain JSON numbers. Shared by the writer, the strict reader and the lenient look-ups.
#pragma once

#include <json/json.h>

#include <cstddef>
#include <string>

#include "SceneValue.h"

namespace worldsnap {

// "%08X" of the float's bits.
std::string floatBitsToHex(float f);

// Exactly eight hexadecimal digits, either case. False for anything else.
bool parseHexFloat(const std::string& s, float& out);
bool parseHexFloat(const char* s, size_t length, float& out);

// Narrowing that never overflows the conversion: values beyond the float range become infinities.
float doubleToFloat(double d);

enum class FloatDecode { Ok, NotNumber, BadHex };

// Decodes one non-null JSON value as a float: integers and reals by value, true/false as 1/0,
// strings as hexadecimal. Arrays and objects are not numbers.
FloatDecode decodeFloat(const SceneValue& v, float& out);
FloatDecode decodeFloat(const Json::Value& v, float& out);

}  // namespace worldsnap
