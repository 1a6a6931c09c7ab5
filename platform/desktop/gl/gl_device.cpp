/*
 * Draws render passes into surfaces and shows the screen's surface at the end of the frame. Draw
 * binds and clears the pass's surface, then binds each batch's geometry and draws it once for each
 * wanted shader pass, with programs compiled on first use. EndFrame copies the screen's surface to
 * the window, then lets the caches drop what they no longer need.
 */
#include "platform/desktop/gl/gl_device.h"

#include "platform/graphics/screen.h"

namespace platform {

GlDevice::GlDevice(const Window& window) : window_(window), screen_(Screen::width(), Screen::height(), state_) {
    glDisable(GL_DITHER);
    Install(this);
}

GlDevice::~GlDevice() { Install(nullptr); }

void GlDevice::Draw(const RenderPass& pass) {
    // The surface is replaced only when a pass draws to the screen, so after a resize ReadPixels
    // gives the old picture until then.
    if (!pass.target && (screen_.width != Screen::width() || screen_.height != Screen::height())) {
        screen_ = GlSurface(Screen::width(), Screen::height(), state_);
    }
    SurfaceOf(pass.target).Bind();
    state_.Clear(pass.clearColor, pass.clearDepthAndStencil);
    for (const DrawBatch& batch : pass.batches) {
        geometries_.Bind(batch.geometry);
        // A mirroring transform reverses the winding of triangles, so the front face is reversed
        // with it.
        glFrontFace(batch.toWorld.mirrors() ? GL_CCW : GL_CW);
        for (int32_t shaderPass = 0; shaderPass < batch.state.material->shader->passCount(); ++shaderPass) {
            if (pass.shaderPass == RenderPass::kEveryShaderPass || pass.shaderPass == shaderPass) {
                DrawShaderPass(pass, batch, shaderPass);
            }
        }
    }
}

void GlDevice::DrawShaderPass(const RenderPass& pass, const DrawBatch& batch, int32_t shaderPass) {
    const Material& material = *batch.state.material;
    const GlProgram::Variant variant{shaderPass, material.keywordBits(), batch.state.clip.has_value()};
    // Compiles only if the variant is new. One that failed stays in the map, so it is not compiled
    // and logged again at each draw.
    const GlProgram& program = programs_[material.shader].try_emplace(variant, *material.shader, variant).first->second;
    if (!program.isUsable()) return;
    program.Use(pass, batch, textures_);

    RenderState state = material.StateOf(shaderPass, batch.state.overrides);
    if (!pass.usesDepth) {
        state.depthTest = Comparison::Off;
        state.depthWrite = false;
    }
    state_.Apply(state);
    // The null is an offset into the index buffer, which belongs to the vertex array that Draw has
    // bound.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.geometry.indices.size()), GL_UNSIGNED_INT, nullptr);
}

Bitmap GlDevice::ReadPixels(const RenderTexture* target) {
    const GlSurface& surface = SurfaceOf(target);
    surface.Bind();
    Bitmap picture(surface.width, surface.height);
    glReadPixels(0, 0, surface.width, surface.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels().data());
    // Nothing shows through the screen, whatever blending has left in its alpha.
    if (!target) {
        for (Color32& pixel : picture.pixels()) pixel.a = 255;
    }
    return picture;
}

void GlDevice::EndFrame() {
    if (!window_.isOffscreen()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, screen_.width, screen_.height, 0, 0, screen_.width, screen_.height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        window_.Present();
    } else {
        glFlush();
    }
    geometries_.EndFrame();
    textures_.DropDestroyed();
    std::erase_if(programs_, [](const auto& entry) { return !entry.first; });
}

GlSurface& GlDevice::SurfaceOf(const RenderTexture* target) { return target ? textures_.SurfaceOf(*target) : screen_; }

}  // namespace platform
