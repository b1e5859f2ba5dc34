// libFuzzer entry: any byte string through the bitmap loader and its pixel copies.
#include <cstddef>
#include <cstdint>

#include "BitmapInputCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!checkBitmapInput(data, size)) __builtin_trap();
    return 0;
}
