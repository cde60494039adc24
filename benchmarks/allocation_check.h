#pragma once

#include <benchmark/benchmark.h>

/// The number of times this thread has called `operator new`.
std::size_t AllocationCount();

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
    if (allocations > 0) {
        state.SkipWithError("It allocates");
    }
}
