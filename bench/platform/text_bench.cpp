/*
 * Measures small text operations, most of them on one path or one number. A shared template times
 * whatever function it is given and keeps the result from being optimised away; two captures serve
 * as baselines, one hashing raw bytes and one formatting with fmt.
 */
#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include "bench/support/allocation_report.h"
#include "platform/core/composite_format.h"
#include "platform/core/text.h"
#include "platform/core/utf.h"

namespace platform {
namespace {

template <class Function>
void Text(benchmark::State& state, Function function) {
    const support::AllocationReport allocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(function());
}

template <class Units>
uint32_t Hash(const Units& units) {
    uint32_t hash = 0;
    // Unsigned arithmetic wraps, so long input is fine: "ab" gives 97 * 31 + 98 = 3105. The path
    // is plain ASCII, so its 52 bytes and its UTF-16 units give the same hash.
    for (const auto unit : units) hash = hash * 31 + unit;
    return hash;
}

std::string path = "Assets/Res/Data/Output/Tree/Monsters/Packed_01.bytes";

BENCHMARK_CAPTURE(Text, HashBytesBaseline, [] { return Hash(path); });
BENCHMARK_CAPTURE(Text, HashUtf16Units, [] { return Hash(Utf16Units(path)); });
BENCHMARK_CAPTURE(Text, ToLower, [] { return ToLower(path); });
// Equal operands offer no mismatch at which a comparison could stop early.
BENCHMARK_CAPTURE(Text, EqualsIgnoreCase, [] { return EqualsIgnoreCase(path, path); });
BENCHMARK_CAPTURE(Text, ShortestByFmtBaseline, [] { return fmt::format("{}", 1234.567); });
BENCHMARK_CAPTURE(Text, Shortest, [] { return FormatNumber(1234.567); });
BENCHMARK_CAPTURE(Text, Pattern, [] { return FormatNumber(1234567, "##,###"); });
BENCHMARK_CAPTURE(Text, Composite, [] { return FormatComposite("x{0:N0}", {1234567}); });

}  // namespace
}  // namespace platform
