/*
 * Defines the shaders of the UI effects and registers them. Each effect pairs shader source held
 * in a constant with a function that builds its definition: the properties a material can set, the
 * keywords that choose variants, and the blend or cull state. Most start from the common UI
 * definition and change what differs, while the HUD shader is put together from nothing. The
 * property names in a definition must match those in its source, since only the text links them.
 */
#include "framework/ui/effects/effect_shaders.h"

#include "framework/foundation/vocabulary.h"
#include "platform/graphics/built_in_shaders.h"
#include "platform/graphics/shader.h"

namespace keln::EffectShaders {
namespace {

using Declare = PropertyDeclaration;

// Each cell starts when "_Ratio" passes the gradient's value at its place and has gone all of "_Distance" (scaled by
// the mask there, between a half and the whole) by the time the ratio is that much past it.
constexpr char kDisperVertex[] = R"(
vec4 Place() {
    vec2 cell = v_uv1.xy;
    float order = textureLod(_Gradient, cell, 0.0).r;
    float reach = 0.5 + 0.5 * textureLod(_Mask, cell, 0.0).r;
    float progress = clamp((_Ratio * 2.0 - order), 0.0, 1.0);
    v_custom = vec4(progress, 0.0, 0.0, 0.0);
    return ToClipSpace(a_position + vec3(_Distance.xy * progress * reach, 0.0));
})";

// `progress` comes from the vertex stage in `v_custom`. Opacity falls twice when the target colour
// is transparent, as it is by default: once through the mix and once through the last factor, so
// an opaque cell halfway along has 0.5 * 0.5 = 0.25 of its opacity left. At progress 1 nothing is
// visible, whatever the target colour.
constexpr char kDisperFragment[] = R"(
vec4 Shade() {
    vec4 texel = texture(_MainTex, v_uv0.xy);
#ifdef SPRITE_ETC1
    texel.a = SeparateAlpha(_AlphaTex, v_uv0.xy);
#endif
    float progress = v_custom.x;
    vec4 tint = mix(_Color, _DstColor, progress);
    return vec4(texel.rgb * tint.rgb, texel.a * tint.a * (1.0 - progress));
})";

// Offsets are in the camera's plane, so glyphs face it wherever the anchor is. The anchors are world positions.
constexpr char kHudVertex[] = R"(
vec4 Place() {
    vec4 anchor = u_view * vec4(a_position, 1.0);
    return u_projection * (anchor + vec4(v_uv1.xy, 0.0, 0.0));
})";

// Without an alpha texture "_AlphaTex" samples white, which leaves the texture's own alpha.
constexpr char kHudFragment[] = R"(
vec4 Shade() {
    vec4 texel = texture(_MainTex, v_uv0.xy);
    return vec4(texel.rgb, texel.a * SeparateAlpha(_AlphaTex, v_uv0.xy)) * v_color;
})";

// The mask is placed by the second texture coordinates, shifted by `_Offset.xy` and then scaled by
// `_Offset.zw`: with an offset of (0.5, 0, 2, 1), the point (0.25, 0.5) samples the mask at (1.5,
// 0.5). Only opacity is masked; the colour stays as it was. The two keywords are independent, one
// for the picture's alpha and one for the mask's.
constexpr char kMaskFragment[] = R"(
vec4 Shade() {
    vec4 texel = texture(_MainTex, v_uv0.xy);
#ifdef SPRITE_ETC1
    texel.a = SeparateAlpha(_AlphaTex, v_uv0.xy);
#endif
    vec2 at = (v_uv1.xy + _Offset.xy) * _Offset.zw;
#ifdef MASK_ETC1
    float mask = SeparateAlpha(_AlphaMask, at);
#else
    float mask = texture(_Mask, at).a;
#endif
    return texel * v_color * _Color * vec4(1.0, 1.0, 1.0, mask);
})";

// A wide band and a narrow one behind it, slanted, crossing the graphic from left to right once every
// 10 / "_MoveSpeed" seconds. Widths and the gap are in hundredths of the graphic.
constexpr char kFloatLightFragment[] = R"(
vec4 Shade() {
    vec4 texel = texture(_MainTex, v_uv0.xy) * v_color * _Color;
    float across = v_uv0.x * (1.0 + _WidthRate) + _XOffset + (v_uv0.y * (1.0 + _HeightRate) + _YOffset) * 0.5;
    float head = fract(u_time * _MoveSpeed * 0.1) * 2.5 - 0.5;
    float large = 1.0 - smoothstep(0.0, max(_LargeWidth * 100.0, 0.0001), abs(across - head));
    float little = 1.0 - smoothstep(0.0, max(_LittleWidth * 100.0, 0.0001),
                                    abs(across - head + _Lengthlitandlar * 100.0));
    float light = (large + little) * _Power * texel.a;
    return vec4(texel.rgb + _FlowlightColor.rgb * _FlowlightColor.a * light, texel.a);
})";

constexpr char kAdditiveFragment[] = "vec4 Shade() { return texture(_MainTex, v_uv0.xy) * v_color * _Color; }";

// Takes alpha from `_AlphaTex` without testing a keyword, so it is registered as a shader of its
// own.
constexpr char kAdditiveEtc1Fragment[] = R"(
vec4 Shade() { return vec4(texture(_MainTex, v_uv0.xy).rgb, SeparateAlpha(_AlphaTex, v_uv0.xy)) * v_color * _Color; })";

// The vertex stage computes progress as twice the ratio less the cell's order, held between 0 and
// 1. A cell of order 0.5 thus starts at ratio 0.25 and ends at 0.75, and at ratio 1 even order 1
// has finished. With the default distance of 100, a cell travels 50 where the mask is 0 and 100
// where it is 1.
ShaderDefinition PixelDisper() {
    ShaderDefinition definition = BuiltInShaders::UiDefinition(
        kPixelDisper, kDisperFragment,
        {Declare::Sampler("_Mask"), Declare::Sampler("_Gradient"), Declare::Float("_Ratio"),
         Declare::Colour("_DstColor", Color(1, 1, 1, 0)), Declare::Vector("_Distance", {100, 0, 0, 0})});
    definition.keywords.push_back("SPRITE_ETC1");
    definition.needsObjectSpace = true;
    // The common definition is given only a fragment source, so the vertex source that moves the
    // cells is put in afterwards.
    definition.passes[0].vertex = kDisperVertex;
    return definition;
}

ShaderDefinition HudImage() {
    ShaderPass pass{.vertex = kHudVertex,
                    .fragment = kHudFragment,
                    .state = {.sourceBlend = BlendFactor::SrcAlpha,
                              .destinationBlend = BlendFactor::OneMinusSrcAlpha,
                              .cull = CullMode::Back,
                              .depthWrite = false}};
    // Lets a material choose the culling through `_Cull`; the property's default below repeats the
    // pass's own `Back`, so the two agree until it is set.
    pass.bindings.push_back({StateField::Cull, "_Cull"});
    return {.name = std::string(kHudImage),
            .properties = {Declare::Sampler(kMainTextureProperty), Declare::Sampler(kAlphaTextureProperty),
                           Declare::Float("_Cull", static_cast<float>(CullMode::Back))},
            .keywords = {std::string(BuiltInShaders::kAlphaClip)},
            .renderQueue = RenderQueue::kTransparent,
            .needsObjectSpace = true,
            .passes = {std::move(pass)}};
}

ShaderDefinition TransparentMask() {
    ShaderDefinition definition = BuiltInShaders::UiDefinition(
        kTransparentMask, kMaskFragment,
        {Declare::Sampler("_Mask"), Declare::Sampler("_AlphaMask"), Declare::Vector("_Offset", {0, 0, 1, 1})});
    definition.keywords.push_back("SPRITE_ETC1");
    definition.keywords.push_back("MASK_ETC1");
    return definition;
}

// The default light colour is transparent black, so nothing is added until a material sets one. At
// the default speed of 5 a crossing takes 2 seconds. The band's centre runs from -0.5 to 2, while
// the graphic spans 0 to 1.5 with the rates and offsets at 0, so it starts before one edge and
// ends past the other. The default gap of 0.005 puts the narrow band 0.5 behind.
ShaderDefinition FloatLight() {
    return BuiltInShaders::UiDefinition(
        kFloatLight, kFloatLightFragment,
        {Declare::Colour("_FlowlightColor", Color(0, 0, 0, 0)), Declare::Float("_Lengthlitandlar", 0.005f),
         Declare::Float("_MoveSpeed", 5), Declare::Float("_Power", 1), Declare::Float("_LargeWidth", 0.0035f),
         Declare::Float("_LittleWidth", 0.0002f), Declare::Float("_WidthRate"), Declare::Float("_XOffset"),
         Declare::Float("_HeightRate"), Declare::Float("_YOffset")});
}

// Shared by both additive shaders, which differ in name and fragment source. The default factors
// add the source, weighted by its alpha, to what is already there: 0.4 at alpha 0.5 over 0.3 gives
// 0.5. Binding the factors to properties lets a material pick another blend.
ShaderDefinition Additive(std::string_view name, const char* fragment) {
    ShaderDefinition definition =
        BuiltInShaders::UiDefinition(name, fragment,
                                     {Declare::Float("_Source", static_cast<float>(BlendFactor::SrcAlpha)),
                                      Declare::Float("_Dest", static_cast<float>(BlendFactor::One))});
    definition.passes[0].bindings.push_back({StateField::SourceBlend, "_Source"});
    definition.passes[0].bindings.push_back({StateField::DestinationBlend, "_Dest"});
    return definition;
}

}  // namespace

void Register() {
    Shader::Register(PixelDisper());
    Shader::Register(HudImage());
    Shader::Register(TransparentMask());
    Shader::Register(FloatLight());
    Shader::Register(Additive(kAdditive, kAdditiveFragment));
    Shader::Register(Additive(kAdditiveEtc1, kAdditiveEtc1Fragment));
}

}  // namespace keln::EffectShaders
