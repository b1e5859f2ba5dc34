// How much compressed image data a JPEG file holds, found by walking its markers before anything
// is decoded: a file may pad itself with comments or application segments to any length, but
// only the entropy-coded data of its scans can set pixels.
#pragma once

#include <cstdint>

#include "ByteSource.h"

// The bytes of entropy-coded data in the scans of `file` (restart markers and the zero bytes
// that follow a stuffed 0xFF not counted), up to its end marker or its end. Moves the source's
// window.
std::uint64_t JpegEntropyCodedBytes(ByteSource& file);
