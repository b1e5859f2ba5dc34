// One fuzz input through the bitmap loader: load it from memory, then copy the pixels out with a
// few mask sets. Shared by the fuzzer and by the test that replays the committed corpus.
#pragma once

#include <cstddef>
#include <cstdint>

// False when the copies disagree with each other; memory errors are the sanitizers' to report.
bool checkBitmapInput(const std::uint8_t* data, std::size_t size);
