// One pass over scene text before it is parsed: how many values it may hold, how deep it nests,
// and whether RapidJSON and JsonCpp (as the reader configures them) read it alike.
#pragma once

#include <cstddef>

namespace worldsnap {

struct JsonTextScan {
    // An upper bound on the values (objects, arrays, members and elements): the commas, opening
    // braces and brackets outside strings and comments, plus one.
    size_t values = 1;
    // The deepest nesting of objects and arrays.
    size_t depth = 0;
    // False where JsonCpp's reader parts from RapidJSON's on text RapidJSON accepts: a NUL byte
    // (JsonCpp takes it for the end), a comment between a member's name and its colon or inside
    // an empty array (JsonCpp refuses both), and a line comment with a lone carriage return
    // (JsonCpp ends the comment there, RapidJSON at the next line feed).
    bool readAlike = true;
};

// No allocation; malformed text is scanned as far as it goes (the parser then reports it).
JsonTextScan scanJsonText(const char* text, size_t length);

}  // namespace worldsnap
