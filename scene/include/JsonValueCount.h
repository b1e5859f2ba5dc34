// A bound on the values of a scene before it is parsed. The parse tree costs about a hundred
// bytes for every value and the world more for every body, so 24 MB of empty bodies
// ({"body":[{},{},...]}) took 3.3 GB; the file-size bound alone allowed tens of gigabytes.
#pragma once

#include <cstddef>
#include <string>

namespace worldsnap {

// An upper bound on the number of values (objects, arrays, members and elements) in JSON text:
// its commas, opening braces and brackets outside strings and comments, plus one. One pass, no
// allocation; malformed text is counted as far as it goes (the parser then reports it).
size_t countJsonValues(const std::string& text);

}  // namespace worldsnap
