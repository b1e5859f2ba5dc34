/*
 * The text scan's value count, taken alone: commas plus opening brackets.
 */
#include "JsonValueCount.h"

#include "JsonTextScan.h"

namespace worldsnap {

size_t countJsonValues(const std::string& text) {
    return scanJsonText(text.data(), text.size()).values;
}

}  // namespace worldsnap
