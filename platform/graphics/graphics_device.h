#pragma once

#include "platform/graphics/draw_list.h"

namespace platform {

/// Batches that are drawn over the whole of one target, from one point of view.
struct RenderPass {
    static constexpr int32_t kEveryShaderPass = -1;

    /// Null for the screen.
    const RenderTexture* target = nullptr;
    std::optional<Color> clearColor{};
    bool clearDepthAndStencil = false;
    /// When false, depth is neither tested nor written, whatever the shaders say.
    bool usesDepth = true;
    Matrix4x4 view{};
    Matrix4x4 projection{};
    std::span<const DrawBatch> batches{};
    int32_t shaderPass = kEveryShaderPass;
};

/// Whatever turns batches into pixels. It keeps its own copies of textures, geometry and shaders, which it tells to be
/// out of date by their revisions. Main thread only.
class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;

    /// Null when nothing is shown. Everything else works all the same.
    static GraphicsDevice* Installed();
    /// The caller keeps it alive until it installs another, or null.
    static void Install(GraphicsDevice* device);

    virtual void Draw(const RenderPass& pass) = 0;
    /// What has been drawn into `target`; for null, the screen of the latest frame.
    virtual Bitmap ReadPixels(const RenderTexture* target) = 0;
    /// The frame's last pass has been drawn.
    virtual void EndFrame() = 0;
};

}  // namespace platform
