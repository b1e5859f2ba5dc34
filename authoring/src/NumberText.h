// Floats as scene text: written in a number style, read from a value's text in either form.
#pragma once

#include <string>

#include "JsonSpans.h"
#include "SceneDocument.h"

namespace authoring {

// The text of f in that style, as the writer writes it: 0 and 1 (and -0) as the integers 0 and
// 1; otherwise the shortest decimal that reads back as f, or the eight hexadecimal digits of its
// bits in quotes. A value that is not finite is always written in hexadecimal (decimal JSON
// cannot hold it).
std::string FloatText(float f, NumberStyle style);

// The float a value holds as the reader takes it: a number by value, true/false as 1/0, a string
// of eight hexadecimal digits by its bits. False for anything else.
bool FloatOf(const std::string& text, const Node& value, float& out);

// The style a float value is written in: Hex for a hexadecimal string, else Decimal.
NumberStyle StyleOf(const Node& value);

// An integer value's number as the reader takes it: a number within int's range cut to its
// whole part, true and false as 1 and 0.
bool IntOf(const std::string& text, const Node& value, int& out);

}  // namespace authoring
