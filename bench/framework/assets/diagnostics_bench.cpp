#include <benchmark/benchmark.h>

#include <deque>

#include "bench/support/allocation_report.h"
#include "framework/assets/diagnostics/exception_handler.h"
#include "framework/assets/lang/x_lang.h"
#include "framework/assets/register_types.h"
#include "framework/foundation/runtime/file_tools.h"
#include "platform/device/device.h"
#include "platform/scene/scene_object.h"
#include "tests/support/driven_frames.h"
#include "tests/support/temp_folder.h"

namespace keln {
namespace {

constexpr std::string_view kMessage = "NullReferenceError: the door has no hinge";
constexpr std::string_view kStack = "Door:Open() (at game/door.cpp:41)\nHero:Use() (at game/hero.cpp:120)\n";

/// One capturing component, which writes no files: its storage is switched off once it is connected.
struct Capture {
    Capture() {
        support::StartDrivenPlatform();
        Device::SetPaths({.packed = "/pack", .data = "/app/data", .persistent = folder.path()});
        FileTools::Start();
        RegisterAssetTypes();
        handler = SceneObject::Create("errors")->AddComponent<ExceptionHandler_Dll>();
        handler->logStorage = 0;
    }

    support::TempFolder folder;
    Ref<ExceptionHandler_Dll> handler;
};

Capture& capture() {
    static Capture instance;
    return instance;
}

/// Takes the queue out now and then, outside the timing, so that it stays small.
template <class Step>
void InBatches(benchmark::State& state, Step step) {
    int64_t n = 0;
    for (auto _ : state) {
        step();
        if (++n % 1024 == 0) {
            state.PauseTiming();
            capture().handler->Flush();
            state.ResumeTiming();
        }
    }
}

// The capturing handler, from the log's listener list to the queued entry.
void CaptureOneError(benchmark::State& state) {
    capture();
    const support::AllocationReport report(state);
    InBatches(state, [] { ExceptionHandler_Dll::InvokeLog(kMessage, kStack, LogType::Error); });
}
BENCHMARK(CaptureOneError);

// Baseline: copying the two texts into a queue, which any capture must do.
void CopyEntryTexts(benchmark::State& state) {
    std::deque<std::pair<std::string, std::string>> queue;
    const support::AllocationReport report(state);
    for (auto _ : state) {
        queue.emplace_back(kMessage, kStack);
        if (queue.size() == 1024) queue.clear();
    }
}
BENCHMARK(CopyEntryTexts);

// A sprite name that the language cache already answers.
void FindCachedSprite(benchmark::State& state) {
    capture();
    std::string url;
    XLang::FindSprite("btn_close", url);
    const support::AllocationReport report(state);
    for (auto _ : state) benchmark::DoNotOptimize(XLang::FindSprite("btn_close", url));
}
BENCHMARK(FindCachedSprite);

}  // namespace
}  // namespace keln
