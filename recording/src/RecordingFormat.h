// The recording file's layout (docs/recording-format.md): shared by the writer and the reader.
#pragma once

#include <cstddef>
#include <cstdint>

namespace recording_format {

// "SKYRREC" and a line feed: a file sent through a text conversion no longer matches.
constexpr char k_magic[8] = {'S', 'K', 'Y', 'R', 'R', 'E', 'C', '\n'};
constexpr uint32_t k_version = 1;
constexpr uint8_t k_kindScene = 0;
constexpr uint8_t k_kindDemo = 1;
// Bytes of a logged command: step (8), kind (1), body, item (4 each), point, vector, value
// (4 each, float bits), number (4), filter category, mask and group (2 each).
constexpr size_t k_commandBytes = 8 + 1 + 4 + 4 + 5 * 4 + 4 + 3 * 2;
// Magic, version, kind, whole-log flag.
constexpr size_t k_headerBytes = 8 + 4 + 1 + 1;
// The CRC-32 of everything before it ends the file.
constexpr size_t k_trailerBytes = 4;
// Longest scene path, and most settings, commands or texts a recording holds.
constexpr size_t k_maxPathBytes = 4096;
constexpr size_t k_maxSettings = 64;
constexpr size_t k_maxCount = 100'000'000;

}  // namespace recording_format
