#include "allocation_check.h"

#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#include <sanitizer/allocator_interface.h>
#define ZARN_ALLOCATIONS_FROM_HOOKS 1
#endif
#endif

namespace {

thread_local std::size_t allocationCount = 0;

} // namespace

std::size_t AllocationCount() {
    return allocationCount;
}

#ifdef ZARN_ALLOCATIONS_FROM_HOOKS

namespace {

void CountAllocation(const volatile void* /*memory*/, std::size_t /*size*/) {
    ++allocationCount;
}

void IgnoreRelease(const volatile void* /*memory*/) {}

// The thread sanitizer's runtime brings an `operator new` of its own, which a program cannot replace; its allocator
// tells a hook of every allocation instead. It takes the two hooks together or neither, and says how many it holds.
const int hooks = __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreRelease);

} // namespace

bool AllocationsCounted() {
    return hooks > 0;
}

#else

bool AllocationsCounted() {
    return true;
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocationCount;
    return std::malloc(size == 0 ? 1 : size);
}

void* operator new(std::size_t size) {
    if (void* memory = operator new(size, std::nothrow)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t /*size*/) noexcept {
    std::free(memory);
}

#endif
