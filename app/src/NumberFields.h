#pragma once

// The text fields of numbers, for the panel and the Body window: what the user types is kept as
// text while the field is active (the value shown would replace it every frame) and handed over
// whole once the field is left, to be read by NumberText.h.

#include <array>
#include <string>

// What was typed into one field, or into each of a pair; a part not typed into keeps its value
// (its text shows that value rounded).
struct TypedText {
    std::array<std::string, 2> text;
    std::array<bool, 2> typed{false, false};
};

// `count` (1 or 2) text fields side by side, `width` pixels together, showing `shown` while not
// being typed into, under the ImGui id `id`. True once the user has finished typing (Enter, Tab or
// a click elsewhere), with what was typed in `out`.
bool NumberTexts(const char* id, const std::string* shown, int count, float width, TypedText* out);
