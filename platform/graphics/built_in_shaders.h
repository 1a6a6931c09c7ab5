#pragma once

#include "platform/graphics/material.h"

/// The shaders that are always there, and one shared material for each that the platform itself draws with. A shared
/// material is made again when it has been destroyed. Main thread only.
namespace platform::BuiltInShaders {

/// Texture times vertex colour times "_Color", blended by alpha.
inline constexpr std::string_view kUi = "Platform/UI";
/// The same, with the alpha taken from "_AlphaTex".
inline constexpr std::string_view kUiSeparateAlpha = "Platform/UI Separate Alpha";
/// The same, with nothing but the alpha taken from the texture.
inline constexpr std::string_view kText = "Platform/Text";
/// Texture times vertex colour times "_Color" for meshes: opaque, or blended by alpha.
inline constexpr std::string_view kUnlit = "Platform/Unlit";
inline constexpr std::string_view kUnlitTransparent = "Platform/Unlit Transparent";
/// The texture, in place of what was there.
inline constexpr std::string_view kCopy = "Platform/Copy";

/// A keyword of every UI shader. Transparent fragments are dropped, so that they do not mark the stencil.
inline constexpr std::string_view kAlphaClip = "ALPHA_CLIP";

Ref<Material> UiMaterial();
Ref<Material> UiSeparateAlphaMaterial();
Ref<Material> TextMaterial();
Ref<Material> CopyMaterial();

/// A start for a shader of graphics: one blended pass that stencil masks can work with, the properties "_MainTex",
/// "_AlphaTex" and "_Color", and `more` of them.
ShaderDefinition UiDefinition(std::string_view name, std::string fragment, std::vector<PropertyDeclaration> more = {});

/// Whether its shader leaves the stencil and the colour mask to it, as those from `UiDefinition` do.
bool SupportsStencil(const Material& material);
void SetStencil(Material& material, const StencilState& stencil, uint8_t colorMask);

std::vector<ShaderDefinition> All();

}  // namespace platform::BuiltInShaders
