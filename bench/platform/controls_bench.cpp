/*
 * Times two jobs on a canvas: finding the control under the pointer, and running a frame in which
 * a long text is edited. Both benchmarks build their controls under a fresh root before the timed
 * loop and destroy that root at the end, so that the next benchmark does not find them.
 */
#include "bench/support/allocation_report.h"
#include "platform/controls/button.h"
#include "platform/controls/input_field.h"
#include "platform/text/text.h"
#include "tests/support/interactive_canvas.h"

namespace platform {
namespace {

using namespace support;

/// The worst case for the hover test of every frame: the pointer misses all 1,000 buttons.
void RaycastThousandButtons(benchmark::State& state) {
    StartDrivenPlatform();
    const Ref<RectTransform> root = InteractiveCanvas();
    // Forty columns by 25 rows: button 999 starts at (780, 480) and ends at (798, 498), well short
    // of the point (1200, 700).
    for (int index = 0; index < 1000; ++index) {
        PlaceControl<Button>("Button", root, {index % 40 * 20.0f, index / 40 * 20.0f, 18, 18});
    }
    RunFrames(1);
    {
        const AllocationReport allocations(state);
        for (auto _ : state) benchmark::DoNotOptimize(CanvasRaycaster::RaycastFront({1200, 700}));
    }
    DestroyImmediate(root);
}
BENCHMARK(RaycastThousandButtons)->Unit(benchmark::kMicrosecond);

/// A frame with one keystroke, in a field that holds 2,000 characters.
void KeystrokeInALongText(benchmark::State& state) {
    StartDrivenPlatform();
    const Ref<RectTransform> root = InteractiveCanvas();
    const Ref<InputField> field = PlaceControl<InputField>("Field", root, {0, 0, 600, 170});
    const Ref<RectTransform> label = RectTransform::Create("Text", field->transform());
    label->StretchToParent();
    field->setLabel(label->sceneObject()->AddComponent<Text>());
    field->label()->setFont(Font::BuiltIn());
    field->setMultiLine(true);
    field->Activate();
    for (int word = 0; word < 200; ++word) TypeText("Đăng nhập ");
    bool erase = false;
    // The exchange returns the old flag, so the first iteration types and the next erases. The
    // text stays between 2,000 and 2,001 characters however long the benchmark runs.
    for (auto _ : state) std::exchange(erase, !erase) ? PressKeys({Key::Backspace}) : TypeText("ế");
    DestroyImmediate(root);
}
BENCHMARK(KeystrokeInALongText)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
