#pragma once

// Splitting of messages (a reader's error can run to several long lines) into lines that fit the
// overlay.

#include <string>
#include <vector>

// The text's own lines, each cut into pieces of at most `columns` characters (at a space when
// there is one in the second half of the piece); empty lines are dropped. A `columns` of 0 counts
// as 1.
std::vector<std::string> WrapLines(const std::string& text, size_t columns);
