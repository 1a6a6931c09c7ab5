#pragma once

#include <map>

#include "platform/desktop/gl/gl_geometries.h"
#include "platform/desktop/gl/gl_program.h"
#include "platform/desktop/window.h"

namespace platform {

/// Draws with a window's OpenGL ES 3 context, and is the installed device while it lives. Main thread only.
///
/// The screen is a surface of its own, which the end of a frame copies into the window. So the pixels do not depend on
/// what the window system offers, and can still be read after they have been shown.
class GlDevice final : public GraphicsDevice {
public:
    explicit GlDevice(const Window& window);
    ~GlDevice() override;

    void Draw(const RenderPass& pass) override;
    Bitmap ReadPixels(const RenderTexture* target) override;
    void EndFrame() override;

private:
    GlSurface& SurfaceOf(const RenderTexture* target);
    void DrawShaderPass(const RenderPass& pass, const DrawBatch& batch, int32_t shaderPass);

    const Window& window_;
    GlState state_;
    GlTextures textures_{state_};
    GlGeometries geometries_;
    std::unordered_map<Ref<Shader>, std::map<GlProgram::Variant, GlProgram>> programs_;
    GlSurface screen_;
};

}  // namespace platform
