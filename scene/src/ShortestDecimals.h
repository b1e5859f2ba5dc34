// Decimal scene text that people can read: every real number of the written JSON becomes the
// shortest decimal that reads back to the same single-precision float (0.4, not the JSON
// library's 0.40000000596046448).
#pragma once

#include <string>

namespace worldsnap {

// The fewest significant digits that read back to f exactly, in plain notation for decimal
// exponents from -5 to 16 ("0.4", "500", "0.00001") and exponent notation beyond ("1e-45",
// "3.4028235e+38"). A whole number comes without a decimal point.
std::string shortestDecimal(float f);

// Rewrites the real numbers of JSON text (outside strings and comments) that hold a float
// exactly; integers and everything else stay as they are. A real stays a real: 2.0 keeps its
// ".0".
std::string shortenFloatReals(const std::string& text);

}  // namespace worldsnap
