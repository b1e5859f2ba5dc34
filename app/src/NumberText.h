#pragma once

// Reading what was typed into a number field. The whole text must be one number of the field's
// kind (blanks around it allowed): a field takes back every form it shows ("-6.17036e-05",
// "00F0") and nothing it would have to guess at ("1-2", "*2", "3e"). Otherwise the reason, quoting
// the text, for the user.

#include <string>

bool ReadFloatText(const std::string& text, float* value, std::string* why);

// A whole number from `lowest` to `highest`, decimal with an optional sign, or hexadecimal with an
// optional "0x".
bool ReadIntegerText(const std::string& text, long lowest, long highest, bool hexadecimal,
                     long* value, std::string* why);
