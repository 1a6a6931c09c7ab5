#pragma once

#include <benchmark/benchmark.h>

#include "tests/support/allocation_counter.h"

namespace support {

/// Adds the column "allocs", allocations per iteration, to a benchmark. Declare it just before the timed loop.
class AllocationReport {
public:
    explicit AllocationReport(benchmark::State& state) : state_(state) {}
    ~AllocationReport() {
        const auto total = static_cast<double>(counter_.count());
        state_.counters["allocs"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& state_;
    AllocationCounter counter_;
};

}  // namespace support
