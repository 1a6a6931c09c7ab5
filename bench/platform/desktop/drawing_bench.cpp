/*
 * Measures whole offscreen frames of 1,000 images or 1,000 meshes, together with the draw calls
 * and buffer uploads of a frame. The two GL functions defined here take the place of the driver's,
 * count the call in a shared tally and pass it on. Each benchmark builds a scene under one root
 * and hands it to the common frame loop, which warms up, measures, publishes the tally and
 * destroys the root.
 */
#include <GLES3/gl3.h>
#include <dlfcn.h>

#include "bench/support/allocation_report.h"
#include "platform/canvas/canvas.h"
#include "platform/controls/image.h"
#include "platform/desktop/desktop.h"
#include "platform/register_types.h"
#include "platform/scene/engine.h"
#include "tests/support/quad_mesh.h"

namespace {

struct GlCalls {
    int draws = 0;
    int uploads = 0;
};
GlCalls glCalls;

// The unnamed parameter serves only to deduce the function's type for the cast. RTLD_NEXT skips
// the definition in this binary, which would otherwise find itself and recurse for ever.
template <class Function>
Function* Driver(Function&, const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// These stand in front of the driver's, so that what is counted is what really reaches it.

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    // Looked up on the first call and kept, so that later calls cost a counter and a jump.
    static const auto draw = Driver(glDrawElements, "glDrawElements");
    ++glCalls.draws;
    draw(mode, count, type, indices);
}

void glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    static const auto upload = Driver(glBufferData, "glBufferData");
    ++glCalls.uploads;
    upload(target, size, data, usage);
}

namespace platform {
namespace {

constexpr int kCount = 1000;

// Columns run from -20 to 19 and rows from -12 to 12, which centres the grid roughly on the
// origin: index 0 gives (-20, -12) and index 999 gives (19, 12).
Vector2 CellOf(int index) { return Vector2(index % 40 - 20, index / 40 - 12); }

/// Whole frames, up to the last pixel. What lies below `root` is destroyed afterwards.
template <class Change>
void MeasureFrames(benchmark::State& state, Ref<SceneObject> root, Change change) {
    const Desktop desktop({.offscreen = true});
    const auto frame = [&] {
        change();
        // Cleared for each frame, after the change, so the counters published below are those of
        // the last frame and not a sum.
        glCalls = {};
        Engine::RunFrame();
        // Waits until the GPU is done; without it the time would cover little more than issuing
        // the commands.
        glFinish();
    };
    for (int warming = 0; warming < 5; ++warming) frame();
    {
        const support::AllocationReport report(state);
        for (auto _ : state) frame();
    }
    state.counters["glDraws"] = glCalls.draws;
    state.counters["glUploads"] = glCalls.uploads;
    DestroyImmediate(root);
}

/// With two atlases, neighbours take turns, which leaves nothing to merge.
void Draw1000Images(benchmark::State& state) {
    RegisterTypes();
    std::vector<Ref<Sprite>> sprites;
    Ref<PixelTexture> atlas;
    for (const float x : {0.0f, 32.0f}) {
        // With one atlas the second pass reuses the first texture and differs only in its
        // rectangle. With two it creates another.
        if (!atlas || state.range(0) == 2) atlas = Create<PixelTexture>(Bitmap(64, 32, {200, 100, 50}));
        sprites.push_back(Create<Sprite>(atlas, SpriteLayout{.textureRect = {x, 0, 32, 32}, .packed = true}));
    }
    const Ref<SceneObject> root = SceneObject::Create("canvas");
    root->AddComponent<Canvas>();
    Ref<RectTransform> last;
    for (int index = 0; index < kCount; ++index) {
        last = RectTransform::Create("image", root->transform());
        last->setSizeDelta({24, 24});
        last->setAnchoredPosition(CellOf(index) * 28);
        last->sceneObject()->AddComponent<Image>()->setSprite(sprites[index % 2]);
    }
    MeasureFrames(state, root, [&] {
        // The last image jumps between (532, 336) and (-532, -336), so its position really changes
        // in every frame.
        if (state.range(1) != 0) last->setAnchoredPosition(-last->anchoredPosition());
    });
}
BENCHMARK(Draw1000Images)
    ->ArgNames({"atlases", "moving"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

void Draw1000Meshes(benchmark::State& state) {
    const Ref<SceneObject> root = SceneObject::Create("camera");
    root->AddComponent<Camera>();
    const Ref<Material> material = support::MaterialOf(BuiltInShaders::kUnlit);
    for (int index = 0; index < kCount; ++index) {
        // Parented to the camera's object, so that destroying the root takes the quads along.
        support::ShowQuad(material, Vector3(CellOf(index), 30))->transform()->SetParent(root->transform());
    }
    MeasureFrames(state, root, [] {});
}
BENCHMARK(Draw1000Meshes)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
