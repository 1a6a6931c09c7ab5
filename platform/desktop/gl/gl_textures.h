#pragma once

#include <unordered_map>

#include "platform/desktop/gl/gl_name.h"
#include "platform/desktop/gl/gl_state.h"
#include "platform/graphics/texture.h"

namespace platform {

/// Colour, depth and stencil to draw into. It starts transparent black.
struct GlSurface {
    /// Throws when the driver cannot provide it.
    GlSurface(int32_t width, int32_t height, GlState& state);

    void Bind() const;

    int32_t width;
    int32_t height;
    GlTexture color;
    GlRenderbuffer depthAndStencil;
    GlFramebuffer framebuffer;
};

/// The context's copies of textures, made when first used and kept until the texture is destroyed. Main thread only.
class GlTextures {
public:
    explicit GlTextures(GlState& state);

    GlSurface& SurfaceOf(const RenderTexture& texture);
    /// Binds it to the active unit, brought up to date. For null it binds plain white.
    void Bind(const Texture* texture);
    void DropDestroyed();

private:
    struct Uploaded {
        GlTexture name;
        uint64_t revision = 0;
        int32_t width = 0;
        int32_t height = 0;
    };

    void BindPixels(const PixelTexture& texture);

    GlState& state_;
    GLint largestSide_ = 0;
    GlTexture white_;
    std::unordered_map<Ref<const Texture>, Uploaded> uploaded_;
    std::unordered_map<Ref<const Texture>, GlSurface> surfaces_;
};

}  // namespace platform
