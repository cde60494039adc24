#pragma once

#include <benchmark/benchmark.h>

/// The number of times this thread has called `operator new`; under the thread sanitizer, the times it has allocated,
/// `malloc` included.
std::size_t AllocationCount();
/// Whether `AllocationCount` counts at all.
bool AllocationsCounted();

/// Times `work`, and fails the benchmark if it allocates.
template <class Work>
void RunWithoutAllocating(benchmark::State& state, Work work) {
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = AllocationCount();
        work();
        allocations += AllocationCount() - before;
    }
    state.counters["allocations"] = static_cast<double>(allocations);
    if (!AllocationsCounted()) {
        state.SkipWithError("Allocations cannot be counted in this build");
    } else if (allocations > 0) {
        state.SkipWithError("It allocates");
    }
}
