/*
 * Serves small blocks from free lists, one set for each thread, cut from slabs that are not
 * returned to the heap. Allocate and Free choose between list and heap by size alone, so Free must
 * get the size that was asked for. A block freed on another thread joins that thread's list.
 */
#include "engine/core/small_blocks.h"

#include <new>

namespace Velder::SmallBlocks {

namespace {

constexpr std::size_t Granule = alignof(std::max_align_t);
constexpr std::size_t LargestPooled = __has_feature(address_sanitizer) ? 0 : 32 * Granule;
constexpr std::size_t SlabSize = 16 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

/// One list for each number of granules. Each thread has its own, so none needs a lock.
thread_local FreeBlock* freeLists[LargestPooled / Granule + 1];

std::size_t GranulesFor(std::size_t size) {
    return (size + Granule - 1) / Granule;
}

bool IsPooled(std::size_t size) {
    return size > 0 && size <= LargestPooled;
}

// With a granule of 16, a request for 24 bytes takes 2 granules, and a slab yields 512 blocks of
// 32 bytes. Filling from the end leaves the lowest address first in the list.
void Refill(std::size_t granules) {
    const std::size_t blockSize = granules * Granule;
    auto* slab = static_cast<std::byte*>(::operator new(SlabSize));
    for (std::size_t index = SlabSize / blockSize; index-- > 0;) {
        freeLists[granules] = new (slab + index * blockSize) FreeBlock{freeLists[granules]};
    }
}

} // namespace

void* Allocate(std::size_t size) {
    if (!IsPooled(size)) {
        return ::operator new(size);
    }
    const std::size_t granules = GranulesFor(size);
    if (freeLists[granules] == nullptr) {
        Refill(granules);
    }
    FreeBlock* block = freeLists[granules];
    freeLists[granules] = block->next;
    __builtin_prefetch(block->next);
    return block;
}

void Free(void* block, std::size_t size) {
    if (IsPooled(size)) {
        FreeBlock*& list = freeLists[GranulesFor(size)];
        list = new (block) FreeBlock{list};
    } else {
        ::operator delete(block);
    }
}

} // namespace Velder::SmallBlocks
