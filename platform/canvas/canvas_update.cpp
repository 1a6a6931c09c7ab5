/*
 * Runs the canvases' steps in the engine's frame: fitting and layout, then rebuilding of dirty
 * graphics, then drawing per camera and as overlay. Graphics enter through Enqueue and wait in one
 * queue, whose creation also joins the frame hooks. Force runs the steps before drawing at once,
 * and guards against re-entry keep it from restarting the hook or the queue.
 */
#include "platform/canvas/canvas_update.h"

#include "platform/canvas/canvas_contents.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/layout.h"
#include "platform/canvas/stencil_material.h"
#include "platform/core/scope_exit.h"
#include "platform/graphics/drawing.h"
#include "platform/scene/engine.h"

namespace platform {

/// A graphic that another one marks during the pass is rebuilt in the same pass, as when a font's atlas is repacked.
/// One that marks itself waits for the next, or it would never be done.
class GraphicQueue {
public:
    static GraphicQueue& Get() {
        static GraphicQueue queue;
        return queue;
    }

    void Add(Graphic& graphic) {
        if (&graphic != current_) {
            // The flag keeps a graphic from waiting twice. One that marks itself is kept apart
            // with the flag unset, and gets it when Run adds it again at the end.
            if (!std::exchange(graphic.isQueued_, true)) waiting_.push_back(&graphic);
        } else if (nextPass_.empty() || nextPass_.back() != &graphic) {
            nextPass_.push_back(&graphic);
        }
    }

    void Run() {
        if (std::exchange(isRunning_, true)) return;
        const ScopeExit done([this] { isRunning_ = false; });
        for (int round = 0; round < kMaxRounds && !waiting_.empty(); ++round) {
            // Rebuilding can append to the list, so the count is fixed first and entries are
            // reached by index. If A and B wait and A marks C, this round does A and B and the
            // next does C.
            const size_t count = waiting_.size();
            for (size_t index = 0; index < count; ++index) {
                if ((current_ = waiting_[index].get())) current_->Rebuild();
            }
            current_ = nullptr;
            waiting_.erase(waiting_.begin(), waiting_.begin() + count);
        }
        // No graphic is current any more, so Add puts these in waiting_, where they stay until the
        // next Run.
        for (const Ref<Graphic> graphic : nextPass_) {
            if (graphic) Add(*graphic);
        }
        nextPass_.clear();
    }

private:
    /// Graphics that keep marking each other go on in the next pass.
    static constexpr int kMaxRounds = 8;

    GraphicQueue() { CanvasUpdate::JoinFrame(); }

    std::vector<Ref<Graphic>> waiting_;
    std::vector<Ref<Graphic>> nextPass_;
    Graphic* current_ = nullptr;
    bool isRunning_ = false;
};

namespace CanvasUpdate {
namespace {

void LayOut() {
    // Layout works from the canvas sizes, so fitting comes first.
    Canvas::FitAll();
    Layout::RebuildMarked();
}

void RebuildGraphics() {
    // Has to precede Run, so that graphics marked here are rebuilt in the same pass.
    Canvas::MarkMovedGraphics();
    GraphicQueue::Get().Run();
    StencilMaterial::FollowBases();
}

void DrawForCamera(Camera& camera, DrawList& list) {
    for (const Ref<Canvas> canvas : Canvas::DrawOrder()) {
        if (canvas->isOverlay() || !camera.SeesLayer(canvas->sceneObject()->layer)) continue;
        // A world canvas is drawn for any camera that sees its layer, the other kind only for its
        // own camera.
        if (canvas->renderMode() == RenderMode::World || canvas->worldCamera() == &camera) {
            canvas->contents().Draw(list, canvas->DistanceFrom(camera));
        }
    }
}

void DrawOverlays(DrawList& list) {
    for (const Ref<Canvas> canvas : Canvas::DrawOrder()) {
        if (canvas->isOverlay()) canvas->contents().Draw(list, 0);
    }
}

void RunBeforeCanvasHook() {
    static bool running = false;
    // If a listener calls Force, the hook is skipped but layout and rebuilding still go ahead.
    if (std::exchange(running, true)) return;
    const ScopeExit done([] { running = false; });
    Engine::Hook(Engine::FrameHook::BeforeCanvas).InvokeGuarded();
}

}  // namespace

void Force() {
    // Fits before the hook so that listeners see current sizes; LayOut fits again to take in what
    // they changed.
    Canvas::FitAll();
    RunBeforeCanvasHook();
    LayOut();
    RebuildGraphics();
}

void JoinFrame() {
    static bool joined = false;
    if (std::exchange(joined, true)) return;
    Engine::Hook(Engine::FrameHook::Layout).AddListener(&LayOut);
    Engine::Hook(Engine::FrameHook::GraphicRebuild).AddListener(&RebuildGraphics);
    Drawing::CameraPass().AddListener(&DrawForCamera);
    Drawing::OverlayPass().AddListener(&DrawOverlays);
}

void Enqueue(Graphic& graphic) { GraphicQueue::Get().Add(graphic); }

}  // namespace CanvasUpdate
}  // namespace platform
