// Decimal scene text that people can read: every real number of the written JSON becomes the
// shortest decimal that reads back to the same single-precision float (0.4, not the JSON
// library's 0.40000000596046448).
#pragma once

#include <string>

namespace worldsnap {

// The shortest "%g" form of f that reads back to f exactly ("0.4", "1e-45", "3.4028235e+38").
std::string shortestDecimal(float f);

// Rewrites the real numbers of JSON text (outside strings and comments) that hold a float
// exactly; integers and everything else stay as they are. A real stays a real: 2.0 keeps its
// ".0".
std::string shortenFloatReals(const std::string& text);

}  // namespace worldsnap
