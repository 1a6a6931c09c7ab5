#pragma once

#include "framework/foundation/vocabulary.h"
#include "platform/core/ref.h"
#include "platform/graphics/material.h"
#include "platform/graphics/texture.h"
#include "platform/math/rect.h"

/// Blits, clears and copies regions of textures on the graphics device. Rectangles are in pixels from the lower left.
/// Its two small textures, its colours and its materials are shared and live for the process. Main thread only.
namespace keln::TextureCopier {

/// "Screen/TextureBlit": places the unit quad by the matrix "_ImageMVP" and draws "_MainTex" in place of the target.
inline constexpr std::string_view kBlitShader = "Screen/TextureBlit";
/// "Keln/Screen/SimpleCopy": the texture in place of the target.
inline constexpr std::string_view kCopyShader = "Keln/Screen/SimpleCopy";

/// The engine's id of "_ImageMVP".
int32_t ImageMVP();
/// Made on first use, and again when the engine has destroyed them.
Ref<Material> graphic_blit_mat();
Ref<Material> copyMaterial();
/// 2 by 2, clamped: the colour of the latest clear with a colour, and transparent black.
Ref<PixelTexture> color_tex();
Ref<PixelTexture> clear_tex();

/// Draws `src` into `position` of `dst` with `fxMaterial`, or `graphic_blit_mat` without one, whose shader places
/// the unit quad by "_ImageMVP". With no graphics device the pixels are copied for `graphic_blit_mat` at pass 0, and
/// any other material or pass is an `InvalidOperationError`.
void GraphicBlit(const Rect& position, Ref<Texture> src, Ref<RenderTexture> dst, Ref<Material> fxMaterial = {},
                 int32_t passNr = 0);
/// Transparent black into `position`.
void ClearWithGraphicBlit(const Rect& position, Ref<RenderTexture> tex);
/// `color` into `position`; a colour whose channels are all within 1e-5 of 0 clears to transparent black.
void ClearWithGraphicBlit(const Rect& position, Ref<RenderTexture> tex, Color color);
/// Draws `src` stretched over `rc` of `dst` as one quad; without `fxMaterial` the pixels are copied, with or without
/// a device. With no device, a material other than `copyMaterial` at pass 0 is an `InvalidOperationError`.
void GlBlit(const Rect& rc, Ref<Texture> src, Ref<RenderTexture> dst, Ref<Material> fxMaterial = {},
            int32_t passNr = 0);
/// Copies `srcRect` of `src` to the corner of `dstRect` in `dst`, each value truncated to whole pixels; then uploads
/// `dst` when asked. Throws `OutOfRangeError` unless the region lies within both. Unless the device copies (into a
/// render texture), the pixels are written into `dstRect`, and a size other than the source's is an `ArgumentError`.
void CopyTexture(Ref<Texture> src, const Rect& srcRect, Ref<Texture> dst, const Rect& dstRect, bool applyImediatorly);

}  // namespace keln::TextureCopier
