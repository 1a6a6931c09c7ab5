#pragma once

#include <string_view>

/// The shaders that the effect graphics, the scene canvas and the image modifiers draw with, by name. Registered with
/// the "ui" module; until then `Shader::Find` knows none of them. Main thread only.
namespace keln::EffectShaders {

/// Moves each cell of a `PixelDisperImage_Dll` away by "_Distance" as "_Ratio" rises, in the order that "_Gradient"
/// gives and at the speed that "_Mask" gives, fading from "_Color" to "_DstColor".
inline constexpr std::string_view kPixelDisper = "Keln/UI/PixelDisper";
/// Glyphs of a scene canvas: each vertex at its anchor, spread by its offset facing the camera.
inline constexpr std::string_view kHudImage = "Keln/Hud/Image";
/// A sprite whose alpha is multiplied by that of a mask sprite, placed by "_Offset".
inline constexpr std::string_view kTransparentMask = "Keln/UI/TransparentMask";
/// A band of light that runs across a graphic.
inline constexpr std::string_view kFloatLight = "UI/FloatLight";
/// Blended by "_Source" and "_Dest", additively unless a material says otherwise.
inline constexpr std::string_view kAdditive = "Keln/UI/Additive";
inline constexpr std::string_view kAdditiveEtc1 = "Keln/UI/AdditiveETC1";

/// Lets `Shader::Find` make each of them.
void Register();

}  // namespace keln::EffectShaders
