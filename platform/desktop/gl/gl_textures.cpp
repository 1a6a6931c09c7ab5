/*
 * Keeps a GL counterpart for each texture that drawing has asked for, keyed by the texture itself.
 * `Bind` sends pixel textures to `BindPixels`, which uploads only when the revision has moved, and
 * render textures to `SurfaceOf`, which builds a framebuffer on first request. Both leave the
 * texture bound, because `SetSampling` then acts on whatever the active unit holds.
 * `DropDestroyed` has to be called from time to time to let go of entries whose texture is gone.
 */
#include "platform/desktop/gl/gl_textures.h"

#include <fmt/core.h>

#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/core/scope_exit.h"

namespace platform {
namespace {

void SetSampling(WrapMode wrap, FilterMode filter) {
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
        glTexParameteri(GL_TEXTURE_2D, axis, wrap == WrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    }
    // GL's own minifying filter expects mipmaps, and a texture uploaded with one level would not
    // be complete under it.
    for (const GLenum direction : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER}) {
        glTexParameteri(GL_TEXTURE_2D, direction, filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
    }
}

// A sample reads as (1, 1, 1, red). The swizzle belongs to the texture object, so setting it when
// the storage is made is enough.
void ReadRedAsAlphaOfWhite() {
    for (const GLenum channel : {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B}) {
        glTexParameteri(GL_TEXTURE_2D, channel, GL_ONE);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
}

}  // namespace

GlSurface::GlSurface(int32_t width, int32_t height, GlState& state) : width(width), height(height) {
    // One that is first sampled, not drawn into, is made in the middle of another's pass.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    // Runs on the throw below as well, so the interrupted pass gets its framebuffer back either
    // way.
    const ScopeExit restore([&] { glBindFramebuffer(GL_FRAMEBUFFER, previous); });

    glBindTexture(GL_TEXTURE_2D, color);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depthAndStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthAndStencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw Error(fmt::format("The graphics driver cannot draw into {} by {} pixels", width, height));
    }
    // New storage has undefined contents. Clearing through `GlState` also undoes any masks that
    // the interrupted pass had set.
    state.Clear(Color::kClear, true);
}

void GlSurface::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
}

GlTextures::GlTextures(GlState& state) : state_(state) {
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestSide_);
    // Rows come tightly packed: with GL's default of 4, a row of 5 one-byte pixels would be read
    // as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const Color32 white(Color::kWhite);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    SetSampling(WrapMode::Repeat, FilterMode::Point);
}

GlSurface& GlTextures::SurfaceOf(const RenderTexture& texture) {
    // The surface is built only when the key is new, and a constructor that throws leaves no
    // entry. The reference holds until `DropDestroyed` erases the entry.
    return surfaces_.try_emplace(&texture, texture.width(), texture.height(), state_).first->second;
}

void GlTextures::Bind(const Texture* texture) {
    if (!texture) return glBindTexture(GL_TEXTURE_2D, white_);
    if (const auto* pixels = dynamic_cast<const PixelTexture*>(texture)) {
        BindPixels(*pixels);
    } else {
        // `SurfaceOf` runs before the outer bind, so the unbinding done while making a surface
        // does not undo it.
        glBindTexture(GL_TEXTURE_2D, SurfaceOf(static_cast<const RenderTexture&>(*texture)).color);
    }
    // Set at each bind, because the modes are not part of what the revision check covers.
    SetSampling(texture->wrapMode, texture->filterMode);
}

void GlTextures::BindPixels(const PixelTexture& texture) {
    Uploaded& copy = uploaded_[&texture];
    glBindTexture(GL_TEXTURE_2D, copy.name);
    // The new revision is stored before the size check, so a texture that is too large is logged
    // once per revision and not at each bind.
    if (std::exchange(copy.revision, texture.revision()) == texture.revision()) return;

    const int32_t width = texture.width(), height = texture.height();
    if (std::max(width, height) > largestSide_) {
        return Log::Error(fmt::format("The texture \"{}\" is too large for the graphics driver", texture.name()));
    }
    const bool alphaOnly = texture.format() == PixelFormat::Alpha8;
    const GLenum layout = alphaOnly ? GL_RED : GL_RGBA;
    // With the size unchanged the pixels go into the storage that is already there.
    if (copy.width == width && copy.height == height) {
        return glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, layout, GL_UNSIGNED_BYTE, texture.bytes().data());
    }
    glTexImage2D(GL_TEXTURE_2D, 0, alphaOnly ? GL_R8 : GL_RGBA8, width, height, 0, layout, GL_UNSIGNED_BYTE,
                 texture.bytes().data());
    if (alphaOnly) ReadRedAsAlphaOfWhite();
    copy.width = width;
    copy.height = height;
}

void GlTextures::DropDestroyed() {
    const auto isOrphan = [](const auto& entry) { return !entry.first; };
    std::erase_if(uploaded_, isOrphan);
    std::erase_if(surfaces_, isOrphan);
}

}  // namespace platform
