#include "launcher/allocator_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class AllocatorSettingsTest : public testing::Test {
protected:
    void SetUp() override {
#if !defined(__GLIBC__)
        GTEST_SKIP() << "the settings are those of the GNU allocator";
#endif
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
        GTEST_SKIP() << "the sanitizer brings an allocator of its own, which has no such settings";
#endif
        ApplyAllocatorSettings();
    }

    static std::uintptr_t HeapsEnd() { return reinterpret_cast<std::uintptr_t>(sbrk(0)); }

    /// Where the heap that grows with the program's break begins, as the process's map of its memory names it.
    static std::uintptr_t HeapsStart() {
        std::ifstream maps("/proc/self/maps");
        for (std::string line; std::getline(maps, line);) {
            if (line.ends_with("[heap]")) {
                return std::stoull(line.substr(0, line.find('-')), nullptr, 16);
            }
        }
        return 0;
    }
};

TEST_F(AllocatorSettingsTest, AThreadStartedAfterwardsTakesItsBlocksFromTheOneHeap) {
    void* block = nullptr;
    std::thread([&] { block = std::malloc(1000); }).join();
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    EXPECT_GE(address, HeapsStart());
    EXPECT_LT(address, HeapsEnd());
    std::free(block);
}

TEST_F(AllocatorSettingsTest, AFramesWorthOfBlocksFreedAtTheHeapsTopStaysUntilTheHeapIsTrimmed) {
    // What software drawing takes for a frame of the dragons map, a block for about each draw, and frees again when
    // the next frame starts: more than the allocator's own threshold lets the heap's top keep, under which whether the
    // frame's blocks went back to the system each frame would depend on whether anything happened to lie above them.
    constexpr int kBlocks = 86;
    constexpr int kBlockBytes = 64 * 1024;
    std::vector<char*> blocks;
    blocks.reserve(kBlocks);
    malloc_trim(0);
    const std::uintptr_t before = HeapsEnd();
    for (int index = 0; index < kBlocks; ++index) {
        blocks.push_back(static_cast<char*>(std::malloc(kBlockBytes)));
        blocks.back()[0] = 1;
    }
    const std::uintptr_t grown = HeapsEnd();
    ASSERT_GT(grown - before, 5'000'000u) << "the blocks did not end the heap";
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) {
        std::free(*block);
    }
    EXPECT_EQ(HeapsEnd(), grown);

    malloc_trim(0);
    EXPECT_LT(HeapsEnd(), grown - 5'000'000u);
}

} // namespace
