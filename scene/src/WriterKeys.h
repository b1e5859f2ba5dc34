// Keys of written objects. They are string literals, so the JSON library may keep a pointer to
// them instead of copying each key into every object.
#pragma once

#include <json/json.h>

#include <cstddef>

namespace worldsnap {

template <size_t N>
Json::StaticString key(const char (&literal)[N]) {
    return Json::StaticString(literal);
}

}  // namespace worldsnap
