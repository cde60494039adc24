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

/// Software drawing takes each frame's binned triangles in blocks of 64 KB and frees them when the next frame starts:
/// about a block for each draw, 54 blocks (3.5 MB) for the narrative map's 62 draws and 86 (5.6 MB) for the dragons
/// map's 92, whatever the screen's size. Where they end the heap, a heap that gave its top back as soon as a little
/// of it lay free would return them to the system every frame and fault them in again page by page: a millisecond of
/// the game's thread on a level's frame, two on a map's. So the heap keeps several frames' worth free at its top, and
/// a busier map (more dragons, more buildings) keeps its blocks too; once a scene change has settled, the free pages
/// still go back.
void KeepAFramesBlocksAtTheHeapsTop() {
    constexpr int kKeptAtTheTopBytes = 16 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, kKeptAtTheTopBytes);
}

/// Every pool keeps that much free, and the allocator gives a pool of its own to each thread that allocates (the
/// drawing has a thread a core, and pictures are read on background threads): over fifty rounds of map, level and
/// map the process would grow past the game's memory budget. With one pool, only the one heap keeps its top; each
/// thread still takes its small blocks from a cache of its own, so the threads seldom wait on each other.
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
