/*
 * Draws a frame as a series of render passes: a black clear of the screen, one pass for each
 * enabled camera by rising depth, then the overlay. For each picture a draw list is cleared,
 * filled by renderers or event listeners and finished into batches, and the pass only views the
 * batches that the list holds. Statistics are added up from the batches, not by the device, so
 * they are counted even when none is installed.
 */
#include "platform/graphics/drawing.h"

#include <algorithm>

#include "platform/graphics/graphics_device.h"
#include "platform/graphics/renderer.h"
#include "platform/graphics/screen.h"
#include "platform/scene/engine.h"

namespace platform {

class FrameDrawer {
public:
    static FrameDrawer& Get() {
        static FrameDrawer drawer;
        return drawer;
    }

    Event<Camera&, DrawList&> cameraPass;
    Event<DrawList&> overlayPass;
    Drawing::Statistics statistics;

private:
    /// How far a tilted overlay graphic may reach out of the screen's plane, in pixels.
    static constexpr float kOverlayDepth = 10000;

    // Runs once, at the first use of `Get`, so the frame hook has one listener however often
    // `JoinFrame` is called.
    FrameDrawer() {
        Engine::Hook(Engine::FrameHook::Draw).AddListener([] { Get().DrawFrame(); });
    }

    void DrawFrame() {
        statistics = {};
        Submit({.clearColor = Color::kBlack, .clearDepthAndStencil = true});
        SortCameras();
        // The drawer walks its own list, which cameras switched on or off meanwhile do not
        // disturb. Each one is tested again, since game code run for an earlier camera may have
        // disabled or destroyed it.
        for (const Ref<Camera> camera : cameras_) {
            Log::Guard(camera, [&] {
                if (camera && camera->isActiveAndEnabled()) DrawCamera(*camera);
            });
        }
        Log::Guard(nullptr, [&] { DrawOverlay(); });
        if (GraphicsDevice* device = GraphicsDevice::Installed()) device->EndFrame();
    }

    void SortCameras() {
        cameras_.clear();
        for (const Ref<Camera> camera : Camera::AllEnabled()) {
            // Only a greater depth counts as later, so cameras of equal depth keep the order of
            // `AllEnabled`: depths 1, 0, 1 become 0, 1, 1 with the first 1 still ahead.
            const auto drawsLater = [&](Ref<Camera> other) { return other->depth > camera->depth; };
            cameras_.insert(std::ranges::find_if(cameras_, drawsLater), camera);
        }
    }

    void DrawCamera(Camera& camera) {
        // Game code has its turn before anything is collected, since the list holds views of what it may change.
        Renderer::FindSeenBy(camera, renderers_);
        for (const Ref<Renderer> renderer : renderers_) {
            if (renderer) renderer->AnnounceRender(&camera);
        }
        // The announcements may have switched this camera off, or some of the renderers, which is
        // why both are tested again from here on.
        if (!camera.isActiveAndEnabled()) return;

        DrawList& list = camera.drawList_;
        list.Clear();
        for (const Ref<Renderer> renderer : renderers_) {
            if (renderer && renderer->isActiveAndEnabled()) Log::Guard(renderer, [&] { renderer->Draw(camera, list); });
        }
        cameraPass.InvokeGuarded(camera, list);

        const bool clearsColor = camera.clearMode == ClearMode::ColorAndDepth;
        // Without a clear colour the camera draws over what earlier passes left in the same
        // target.
        Submit({.target = camera.targetTexture.get(),
                .clearColor = clearsColor ? std::optional(camera.backgroundColor) : std::nullopt,
                .clearDepthAndStencil = camera.clearMode != ClearMode::Nothing,
                .view = camera.worldToCameraMatrix(),
                .projection = camera.projectionMatrix(),
                .batches = Finish(list)});
    }

    void DrawOverlay() {
        overlay_.Clear();
        overlayPass.InvokeGuarded(overlay_);
        const Vector2 size = Screen::size();
        // One unit is one pixel, with x from 0 to the screen's width. No colour is cleared, so the
        // cameras' pictures stay beneath.
        Submit({.clearDepthAndStencil = true,
                .usesDepth = false,
                .projection = Matrix4x4::Orthographic(0, size.x, 0, size.y, -kOverlayDepth, kOverlayDepth),
                .batches = Finish(overlay_)});
    }

    std::span<const DrawBatch> Finish(DrawList& list) {
        const std::span<const DrawBatch> batches = list.Finish();
        statistics.mergedVertices += static_cast<int32_t>(list.mergedVertexCount());
        for (const DrawBatch& batch : batches) {
            // Material and shader need no test, as `DrawList::Add` leaves out items without them.
            // A batch of 30 indices and 2 passes adds 2 draw calls and 20 triangles.
            const int32_t passes = batch.state.material->shader->passCount();
            statistics.drawCalls += passes;
            statistics.triangles += passes * static_cast<int32_t>(batch.geometry.indices.size() / 3);
        }
        return batches;
    }

    static void Submit(const RenderPass& pass) {
        if (GraphicsDevice* device = GraphicsDevice::Installed()) device->Draw(pass);
    }

    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Renderer>> renderers_;
    DrawList overlay_;
};

namespace Drawing {

Event<Camera&, DrawList&>& CameraPass() { return FrameDrawer::Get().cameraPass; }

Event<DrawList&>& OverlayPass() { return FrameDrawer::Get().overlayPass; }

Statistics lastFrame() { return FrameDrawer::Get().statistics; }

void JoinFrame() { FrameDrawer::Get(); }

}  // namespace Drawing
}  // namespace platform
