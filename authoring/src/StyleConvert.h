// Rewriting every float of a scene text in one number style. Only values the format knows as
// floats are touched (found through the key tables of SceneKeys.h); integers, names, unknown
// keys and the layout stay as they are.
#pragma once

#include <string>

#include "JsonSpans.h"
#include "SceneDocument.h"

namespace authoring {

std::string InStyle(const std::string& text, const Node& root, NumberStyle style);

}  // namespace authoring
