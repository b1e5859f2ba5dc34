// libFuzzer entry: any byte string through the PNG and JPEG decoders.
#include <cstddef>
#include <cstdint>

#include "PictureInputCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!checkPictureInput(data, size)) __builtin_trap();
    return 0;
}
