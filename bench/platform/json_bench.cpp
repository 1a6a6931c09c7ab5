/*
 * Measures parsing and writing JSON on a generated table of servers. Both benchmarks build the
 * table before the timing starts and report a rate in bytes of text, so that runs of different
 * sizes can be compared.
 */
#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include "bench/support/allocation_report.h"
#include "platform/json/json.h"

namespace platform {
namespace {

/// One object with as many keys as the benchmark's argument. The rate should hardly fall as that grows.
Json ServerTable(const benchmark::State& state) {
    Json table = Json::Object();
    for (int id = 0; id < state.range(); ++id) {
        const Json server = Json::Object({{"id", id}, {"name", "Máy chủ mới"}, {"load", 0.25}, {"open", true}});
        table.Set(fmt::format("server_{}", id), server);
    }
    return table;
}

void ParseJson(benchmark::State& state) {
    const std::string text = ServerTable(state).ToString();
    const support::AllocationReport allocations(state);
    // The parsed value is a temporary, so the time includes destroying it.
    for (auto _ : state) benchmark::DoNotOptimize(Json::Parse(text));
    state.SetBytesProcessed(state.iterations() * std::ssize(text));
}
BENCHMARK(ParseJson)->Arg(10)->Arg(1000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

void WriteJson(benchmark::State& state) {
    const Json table = ServerTable(state);
    // Taken once beforehand, as the table does not change. It counts bytes, so an accented letter
    // in a name adds more than one.
    const int64_t size = std::ssize(table.ToString());
    const support::AllocationReport allocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(table.ToString());
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(WriteJson)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
