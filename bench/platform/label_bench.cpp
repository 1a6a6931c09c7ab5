#include <benchmark/benchmark.h>

#include "bench/support/allocation_report.h"
#include "tests/support/driven_frames.h"
#include "tests/support/label_wall.h"

namespace platform {
namespace {

/// One frame of a canvas of 1,000 labels, of which the argument says how many change. With none it is the baseline.
void LabelsChangedOf1000(benchmark::State& state) {
    support::StartDrivenPlatform();
    support::LabelWall wall;
    for (int index = 0; index < 1000; ++index) wall.Add("Máy chủ " + std::to_string(index));
    support::RunFrames(2);
    int frames = 0;
    const auto frame = [&] {
        const char* text = ++frames % 2 ? "Đăng nhập" : "Đăng ký mới";
        for (int index = 0; index < state.range(0); ++index) wall.labels[index]->setText(text);
        support::RunFrames(1);
    };
    frame();
    state.counters["meshes"] = wall.MeshesBuiltBy(frame);
    {
        const support::AllocationReport allocations(state);
        for (auto _ : state) frame();
    }
    DestroyImmediate(wall.canvas->sceneObject());
}
BENCHMARK(LabelsChangedOf1000)->Arg(0)->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond);

/// Reading, shaping, wrapping and quads for 2,000 characters whose glyphs are in the atlas.
void GenerateConversation(benchmark::State& state) {
    std::string texts[2];
    for (int message = 0; message < 40; ++message) {
        texts[0] += "<color=#7CFC00><b>Hỗ trợ</b></color> Bộ phận hỗ trợ sẽ trả lời bạn ngay tại đây.\n";
    }
    texts[1] = texts[0] + "!";
    const TextSettings settings{.font = Font::BuiltIn(), .fontSize = 16, .area = {0, 0, 300, 0}, .truncate = false};
    TextGenerator generator;
    int turn = 0;
    const support::AllocationReport allocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(generator.Generate(texts[++turn % 2], settings));
}
BENCHMARK(GenerateConversation)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
