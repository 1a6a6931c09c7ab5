/*
 * Times a single call of cpp_get_cpu_tick, keeping its result from being optimised away.
 */
#include <benchmark/benchmark.h>

#include "bench/support/allocation_report.h"
#include "native/tarnvek.h"

static void CpuTick(benchmark::State& state) {
    const support::AllocationReport allocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(cpp_get_cpu_tick());
}
BENCHMARK(CpuTick);
