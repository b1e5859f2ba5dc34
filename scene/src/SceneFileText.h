// Reading a scene file's text with a bound on its size, so that an endless or huge input
// (/dev/zero, a sparse file) is refused instead of growing until memory runs out.
#pragma once

#include <cstddef>
#include <string>

namespace worldsnap {

enum class TextRead { Ok, CannotOpen, TooLarge, OutOfMemory };

// Reads the whole file into text when it holds at most maxBytes bytes. Regular files larger
// than that are refused from their size, without reading; other inputs are read up to the
// bound. text is left empty unless the result is Ok.
TextRead readSceneText(const char* filename, size_t maxBytes, std::string& text);

}  // namespace worldsnap
