/*
 * Compares cpp_unzip with zlib's own uncompress on pages of generated script text. The pages are
 * generated and deflated before the loop, and each iteration then inflates one of them both ways,
 * with a stopwatch around each call. Only the time of cpp_unzip is reported as the benchmark's
 * time; the baseline appears in the counters, with the ratio of the two totals.
 */
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "native/tarnvek.h"

namespace {

constexpr size_t kPageSize = 32 << 10;
constexpr size_t kPageCount = 32;

/// Lua-like source: a few kinds of statement over a small vocabulary. Deflates to about a quarter, as scripts do.
std::string ScriptPage(std::mt19937& random) {
    static const std::vector<std::string> kWords = {
        "player", "item",  "skill", "panel", "button", "config", "level",  "count", "target", "effect", "quest",
        "reward", "guild", "slot",  "icon",  "timer",  "state",  "damage", "index", "list",   "data",   "view"};
    const auto word = [&] { return kWords[random() % kWords.size()]; };
    const auto fill = [&](std::string_view pattern) {
        std::string text;
        for (const char c : pattern)
            text += c == '$' ? word() : c == '#' ? std::to_string(random() % 500) : std::string{c};
        return text;
    };
    static const std::vector<std::string_view> kStatements = {
        "function M:on_$_$($, $)\n",
        "    local $_$ = self.$_$:get_$(#)\n",
        "    if $ ~= nil and $.$ > # then\n        return $.$_$\n    end\n",
        "    for i, $ in ipairs(self.$_list) do\n        $:set_$(i, \"$_$\")\n    end\n",
        "    self.$_$ = { id = #, $ = #, $ = true }\n",
        "    -- refresh the $ when the $ changes\n",
        "end\n\n"};

    std::string page;
    while (page.size() < kPageSize) page += fill(kStatements[random() % kStatements.size()]);
    // The last statement usually runs past the end, so the page is cut to exactly 32 KiB, perhaps
    // in mid-statement. The baseline relies on that size for its output buffer.
    page.resize(kPageSize);
    return page;
}

std::vector<std::vector<uint8_t>> PackedPages() {
    std::mt19937 random(1);
    std::vector<std::vector<uint8_t>> pages;
    while (pages.size() < kPageCount) {
        const std::string page = ScriptPage(random);
        // Goes in as the largest size that deflating a page can need and comes back as the size
        // really used, to which the vector is then shrunk.
        uLongf size = compressBound(kPageSize);
        std::vector<uint8_t>& packed = pages.emplace_back(size);
        compress(packed.data(), &size, reinterpret_cast<const Bytef*>(page.data()), kPageSize);
        packed.resize(size);
    }
    return pages;
}

template <typename Work>
double Microseconds(Work work) {
    // The steady clock cannot be set back, so a difference is never negative.
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

/// Budget: "ratio" at most 0.7. The two take turns on every page, so that a busy machine slows both alike. The
/// baseline is told the size and given its buffer; `cpp_unzip` has to find the one and allocate the other.
void UnzipScriptPage(benchmark::State& state) {
    const auto pages = PackedPages();
    std::vector<uint8_t> output(kPageSize);
    double ours = 0;
    double baseline = 0;
    size_t turn = 0;
    for (auto _ : state) {
        const std::vector<uint8_t>& page = pages[turn++ % pages.size()];
        CppBuffer result{};
        // Freeing is timed too, since the buffer that cpp_unzip hands over is part of its cost.
        const double elapsed = Microseconds([&] {
            cpp_unzip(page.data(), static_cast<int32_t>(page.size()), &result);
            cpp_free_memory(result.ptr);
        });
        // uncompress reads this as the room in the output and overwrites it with the inflated
        // size, so it is set anew for each page.
        uLongf size = kPageSize;
        baseline += Microseconds([&] { uncompress(output.data(), &size, page.data(), page.size()); });
        // Only the sizes are compared, not the bytes.
        if (result.size != static_cast<int32_t>(size)) state.SkipWithError("the page did not inflate");
        ours += elapsed;
        // Manual time is given in seconds: 250 microseconds are passed as 0.00025.
        state.SetIterationTime(elapsed / 1e6);
    }
    // The total is divided by the number of iterations, which gives the mean time per page.
    state.counters["zlib_us"] = benchmark::Counter(baseline, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = ours / baseline;
    state.counters["packed_bytes"] = static_cast<double>(pages[0].size());
}
BENCHMARK(UnzipScriptPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
