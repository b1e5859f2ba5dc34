#pragma once

// Splitting of messages (a reader's error can run to several long lines) into lines that fit the
// overlay.

#include <cstdint>
#include <string>
#include <vector>

// The text's own lines, each cut into pieces of at most `columns` characters (at a space when
// there is one in the second half of the piece); empty lines are dropped. A `columns` of 0 counts
// as 1. Stops after maxLines lines; the time taken grows with the text's length, not faster.
std::vector<std::string> WrapLines(const std::string& text, size_t columns,
                                   size_t maxLines = SIZE_MAX);

// Characters of the 8-pixel overlay font that fit the world area beside the panel, with a margin.
constexpr size_t k_overlayColumns = 96;

// Most lines of a message the overlay shows: a parser's message can quote a token megabytes long,
// and every line is drawn every frame.
constexpr size_t k_messageLines = 8;

// The overlay's lines for a scene that could not be read: the headline, then the reader's message
// cut to the overlay's width and to k_messageLines lines (the last ending in " ..." when more
// was cut off).
std::vector<std::string> ReadFailureLines(const std::string& headline, const std::string& error);

// The overlay's line for a read that gave warnings (which go to stderr, one a line):
// "N warnings while reading FILE (listed on stderr)".
std::string ReadWarningsLine(size_t count, const std::string& fileName);
