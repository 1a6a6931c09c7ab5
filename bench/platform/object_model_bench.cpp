#include <benchmark/benchmark.h>

#include "bench/support/allocation_report.h"
#include "platform/core/routine.h"

namespace platform {
namespace {

Routine CountForEver(int* count) {
    for (;; ++*count) co_yield Wait::Frame();
}

void StepRoutine(benchmark::State& state) {
    int count = 0;
    Routine routine = CountForEver(&count);
    const support::AllocationReport allocations(state);
    for (auto _ : state) routine.Step();
}
BENCHMARK(StepRoutine);

}  // namespace
}  // namespace platform
