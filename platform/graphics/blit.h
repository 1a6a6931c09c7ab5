#pragma once

#include "platform/graphics/graphics_device.h"

/// Drawing and copying between textures, at once rather than with the frame. Main thread only.
///
/// Copies, and drawing with no material, also work with no device installed. A material needs one to draw anything.
namespace platform::Blit {

inline constexpr Rect kWholeTarget{0, 0, 1, 1};

/// Stretches `source` over `area`, which is given in fractions of the target. With no material its pixels replace the
/// target's. A material's shader gets it as "_MainTex", on a white quad whose vertices are the corners of `area`.
/// Throws `ArgumentError` when the two textures are the same.
void Draw(Ref<Texture> source, Ref<RenderTexture> target, Ref<Material> material = {},
          int32_t shaderPass = RenderPass::kEveryShaderPass, Rect area = kWholeTarget);

/// Copies pixels one for one, readable or not, so that the corner of `region` lands on (x, y). The target needs no
/// `Apply`. Throws `OutOfRangeError` unless the region lies within both.
void CopyRegion(Ref<Texture> source, PixelRect region, Ref<Texture> target, int32_t x, int32_t y);

}  // namespace platform::Blit
