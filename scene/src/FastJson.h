// RapidJSON as the scene reader uses it for text. Its pool takes memory from an allocator that
// throws std::bad_alloc when there is none left, so running out of memory while parsing ends
// the read with an error, as it does with JsonCpp, instead of a null pointer written through.
#pragma once

#include <rapidjson/document.h>

#include <cstdlib>
#include <new>

namespace worldsnap {

class ThrowingAllocator {
public:
    static const bool kNeedFree = true;
    void* Malloc(size_t size) {
        if (size == 0) return nullptr;
        void* p = std::malloc(size);
        if (!p) throw std::bad_alloc();
        return p;
    }
    void* Realloc(void* original, size_t /*originalSize*/, size_t newSize) {
        if (newSize == 0) {
            std::free(original);
            return nullptr;
        }
        void* p = std::realloc(original, newSize);
        if (!p) throw std::bad_alloc();
        return p;
    }
    static void Free(void* p) { std::free(p); }
};

using FastJsonAllocator = rapidjson::MemoryPoolAllocator<ThrowingAllocator>;
using FastJsonValue = rapidjson::GenericValue<rapidjson::UTF8<>, FastJsonAllocator>;
using FastJsonDocument =
    rapidjson::GenericDocument<rapidjson::UTF8<>, FastJsonAllocator, ThrowingAllocator>;

}  // namespace worldsnap
