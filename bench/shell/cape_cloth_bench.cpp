#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/support/allocation_report.h"
#include "shell/register_types.h"
#include "tests/support/cape_grid.h"
#include "tests/support/driven_frames.h"

namespace {

using namespace platform;

/// A character that walks in a circle, in frames of 1/60 s, with or without a cape of 20 by 20 particles. The frame
/// without one is the baseline: the cape costs the difference.
void WalkingCharacter(benchmark::State& state, bool caped) {
    support::StartDrivenPlatform();
    keln::RegisterShellTypes();
    const support::CapeBody body = support::MakeCapeBody();
    if (caped) support::HangCape(body, support::MakeCapeSheet(20, 20));
    int64_t frame = 0;
    const auto step = [&] {
        const float angle = static_cast<float>(frame++) * 0.01f;
        body.body->transform()->setPosition({3 * std::sin(angle), 0, 3 * std::cos(angle)});
        body.body->transform()->setLocalEulerAngles({0, angle * 57.29578f, 0});
        support::RunFrames(1, 1.0 / 60);
    };
    for (int warm = 0; warm < 60; ++warm) step();
    {
        support::AllocationReport allocations(state);
        for (auto _ : state) step();
    }
    DestroyImmediate(body.body);
    support::RunFrames(1);
}

void FrameWithoutCape(benchmark::State& state) { WalkingCharacter(state, false); }
void FrameWithCape(benchmark::State& state) { WalkingCharacter(state, true); }

BENCHMARK(FrameWithoutCape)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithCape)->Unit(benchmark::kMicrosecond);

}  // namespace
