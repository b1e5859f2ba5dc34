// Bounds the size of any one allocation through operator new on this thread, so that a test of a
// decoder that would allocate gigabytes fails with std::bad_alloc instead of taking the memory.
// The test program that links AllocationLimit.cpp replaces the global operator new.
#pragma once

#include <cstddef>

class ScopedAllocationLimit {
public:
    explicit ScopedAllocationLimit(std::size_t largestBlock);
    ~ScopedAllocationLimit();
    ScopedAllocationLimit(const ScopedAllocationLimit&) = delete;
    ScopedAllocationLimit& operator=(const ScopedAllocationLimit&) = delete;

    // The largest block asked for while the limit was set, refused or not.
    std::size_t LargestAsked() const;

private:
    std::size_t m_previous;
};
