// Reading a scene file's text with a bound on its size, so that a huge input (a sparse file, a
// file that keeps growing) is refused instead of growing until memory runs out.
#pragma once

#include <cstddef>
#include <string>

namespace worldsnap {

enum class TextRead { Ok, CannotOpen, NotRegularFile, TooLarge, OutOfMemory };

// Reads the whole file into text when it is a regular file of at most maxBytes bytes. The file
// is opened without blocking and anything else (a folder, a FIFO, a device) is refused before a
// byte is read: a FIFO without a writer would block the caller for ever. Files larger than the
// bound are refused from their size; one that grows while being read is refused at the bound.
// text is left empty unless the result is Ok; on CannotOpen, *reason (when given) gets errno.
TextRead readSceneText(const char* filename, size_t maxBytes, std::string& text,
                       int* reason = nullptr);

// The reason a scene file cannot be opened, for a message: "No such file or directory",
// "it is a folder", "it is not a regular file", ...
std::string openFailureReason(TextRead result, int reason);

}  // namespace worldsnap
