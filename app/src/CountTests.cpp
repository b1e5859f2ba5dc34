/*
 * Counts test entries up to the first with neither factory set.
 */
#include "Shell.h"

namespace skyrig {

int CountTests(const TestEntry* entries) {
    int count = 0;
    if (!entries) return 0;
    while (entries[count].factory != nullptr || entries[count].fileFactory != nullptr) ++count;
    return count;
}

}  // namespace skyrig
