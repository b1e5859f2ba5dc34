// One fuzz input through the PNG and JPEG decoders, from memory. Shared by the fuzzer and by the
// test that replays the committed corpus.
#pragma once

#include <cstddef>
#include <cstdint>

// False when the decoder's answer breaks its promises (a picture of the wrong size, a refusal
// without a reason or with pixels left); memory errors are the sanitizers' to report.
bool checkPictureInput(const std::uint8_t* data, std::size_t size);
