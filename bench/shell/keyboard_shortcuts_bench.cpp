#include <benchmark/benchmark.h>

#include "bench/support/allocation_report.h"
#include "platform/controls/input_field.h"
#include "shell/desktop/gameplay_keyboard_shortcuts.h"
#include "shell/register_types.h"
#include "tests/support/driven_frames.h"
#include "tests/support/interactive_canvas.h"

namespace {

using namespace platform;

/// Frames of 1/60 s in which nobody touches anything, over a screen with an event system, a canvas of 50 buttons and
/// a text field; with or without the shortcut layer. The one without it is the baseline.
void IdleFrames(benchmark::State& state, bool shortcuts) {
    support::StartDrivenPlatform();
    keln::RegisterShellTypes();
    const Ref<RectTransform> canvas = support::InteractiveCanvas();
    for (int button = 0; button < 50; ++button) {
        support::PlainImage("Button", canvas, {float(button % 10) * 100, float(button / 10) * 100, 90, 90});
    }
    support::PlaceControl<InputField>("Name", canvas, {0, 600, 300, 40});
    if (shortcuts) shell::GameplayKeyboardShortcuts::Install();
    support::RunFrames(60, 1.0 / 60);
    {
        support::AllocationReport allocations(state);
        for (auto _ : state) support::RunFrames(1, 1.0 / 60);
    }
    DestroyImmediate(canvas->sceneObject());
    if (shortcuts) DestroyImmediate(shell::GameplayKeyboardShortcuts::instance()->sceneObject());
    support::RunFrames(1);
}

void IdleFrameWithoutShortcuts(benchmark::State& state) { IdleFrames(state, false); }
void IdleFrameWithShortcuts(benchmark::State& state) { IdleFrames(state, true); }

BENCHMARK(IdleFrameWithoutShortcuts)->Unit(benchmark::kMicrosecond);
BENCHMARK(IdleFrameWithShortcuts)->Unit(benchmark::kMicrosecond);

}  // namespace
