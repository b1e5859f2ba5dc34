/*
 * Replaces the global operator new and delete so that every allocation on a thread is checked
 * against that thread's size limit and the largest size asked for is recorded.
 * ScopedAllocationLimit sets the limit and clears the record when constructed, and puts back the
 * previous limit when destroyed, so limits nest.
 */
#include "AllocationLimit.h"

#include <cstdlib>
#include <limits>
#include <new>

namespace {

thread_local std::size_t t_limit = std::numeric_limits<std::size_t>::max();
thread_local std::size_t t_largestAsked = 0;

void* Allocate(std::size_t size) {
    // Recorded before the limit check, so refused requests count too.
    if (size > t_largestAsked) t_largestAsked = size;
    if (size > t_limit) throw std::bad_alloc();
    // malloc(0) may return null, so one byte is asked for instead, and null then always means
    // failure.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block) throw std::bad_alloc();
    return block;
}

}  // namespace

ScopedAllocationLimit::ScopedAllocationLimit(std::size_t largestBlock) : m_previous(t_limit) {
    t_limit = largestBlock;
    t_largestAsked = 0;
}

ScopedAllocationLimit::~ScopedAllocationLimit() {
    t_limit = m_previous;
}

std::size_t ScopedAllocationLimit::LargestAsked() const {
    return t_largestAsked;
}

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
