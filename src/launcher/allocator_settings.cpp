#include "launcher/allocator_settings.h"

#include <cstdlib> // names the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__)
/// Pictures pass through main memory on their way to the device, some of them on background threads. Left to
/// itself, the allocator raises the size from which it maps such blocks of their own to the largest it has freed,
/// and from then on keeps the freed pictures in its pools: tens of megabytes that no one uses again.
void ReturnLargeBlocksAtOnce() {
    constexpr int kLargeBlockBytes = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
}

/// Software drawing takes each frame's binned triangles in blocks of 64 KB, up to 3.3 MB a frame on the maps, and
/// frees them when the frame is drawn. Where they end the heap, a heap that gives its top back as soon as 128 KB of
/// it lies free returned them to the system every frame and faulted them in again page by page: a millisecond of the
/// game's thread on a level's frame, two on a map's. The heap keeps a frame's worth free at its top instead; once a
/// scene change has settled, the free pages still go back.
void KeepAFramesBlocksAtTheHeapsTop() {
    constexpr int kKeptAtTheTopBytes = 4 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, kKeptAtTheTopBytes);
}

/// Every pool keeps that much free, and the allocator gives a pool of its own to each thread that allocates (the
/// drawing has a thread a core, and pictures are read on background threads): fifty rounds of map, level and map then
/// rose past the peak that the guide allows. With one pool, only the one heap keeps its top; each thread still takes
/// its small blocks from a cache of its own, so the threads seldom wait on each other.
void OnePoolForEveryThread() {
    mallopt(M_ARENA_MAX, 1);
}
#endif

} // namespace

void ApplyAllocatorSettings() {
#if defined(__GLIBC__)
    OnePoolForEveryThread();
    ReturnLargeBlocksAtOnce();
    KeepAFramesBlocksAtTheHeapsTop();
#endif
}
