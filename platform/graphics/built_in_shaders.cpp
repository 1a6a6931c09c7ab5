/*
 * Describes the platform's own shaders as data and hands out one lazily made material for several
 * of them. The definitions from All and the shared materials meet only through the shader names,
 * which Shader::Find looks up. The stencil and colour mask settings of UI shaders come from a
 * single table, which the definition, the support test and the setter all go through, so that
 * their property names cannot drift apart.
 */
#include "platform/graphics/built_in_shaders.h"

namespace platform::BuiltInShaders {
namespace {

using Declare = PropertyDeclaration;

constexpr char kTintedTexture[] = "vec4 Shade() { return texture(_MainTex, v_uv0.xy) * v_color * _Color; }";

constexpr char kTintedWithSeparateAlpha[] = R"(
vec4 Shade() { return vec4(texture(_MainTex, v_uv0.xy).rgb, SeparateAlpha(_AlphaTex, v_uv0.xy)) * v_color * _Color; })";

constexpr char kTintedCoverage[] = R"(
vec4 Shade() { return vec4(1.0, 1.0, 1.0, texture(_MainTex, v_uv0.xy).a) * v_color * _Color; })";

// A fragment with alpha 0.25 adds a quarter of itself to three quarters of what is there. It
// leaves the depth alone, so it does not hide things drawn later behind it.
constexpr RenderState kBlended{
    .sourceBlend = BlendFactor::SrcAlpha, .destinationBlend = BlendFactor::OneMinusSrcAlpha, .depthWrite = false};

struct MaskSetting {
    StateField field;
    const char* property;
    int32_t value;
};

// A new setting belongs here alone: UiDefinition declares and binds each entry, SupportsStencil
// looks for it and SetStencil writes it.
std::array<MaskSetting, 6> MaskSettings(const StencilState& stencil, uint8_t colorMask) {
    return {{{StateField::StencilReference, "_StencilReference", stencil.reference},
             {StateField::StencilTest, "_StencilTest", static_cast<int32_t>(stencil.test)},
             {StateField::StencilOperation, "_StencilOperation", static_cast<int32_t>(stencil.operation)},
             {StateField::StencilReadMask, "_StencilReadBits", stencil.readMask},
             {StateField::StencilWriteMask, "_StencilWriteBits", stencil.writeMask},
             {StateField::ColorMask, "_ColorChannels", colorMask}}};
}

// `queue` and `state` must suit each other: a blended state needs a queue that is drawn after the
// opaque ones.
ShaderDefinition UnlitDefinition(std::string_view name, int32_t queue, const RenderState& state) {
    return {.name = std::string(name),
            .properties = {Declare::Sampler(kMainTextureProperty), Declare::Colour(kColorProperty)},
            .renderQueue = queue,
            .passes = {{.fragment = kTintedTexture, .state = state}}};
}

// Has neither blending nor a tint, so source pixels, alpha included, replace the target's. With
// culling off, a quad that a negative area has mirrored is still drawn.
ShaderDefinition CopyDefinition() {
    return {.name = std::string(kCopy),
            .properties = {Declare::Sampler(kMainTextureProperty)},
            .passes = {{.fragment = "vec4 Shade() { return texture(_MainTex, v_uv0.xy); }",
                        .state = {.cull = CullMode::Off, .depthTest = Comparison::Off, .depthWrite = false}}}};
}

// The name is a template argument so that each shader gets a static material of its own.
template <const std::string_view& kShaderName>
Ref<Material> SharedMaterial() {
    static Ref<Material> material;
    if (!material) material = Create<Material>(Shader::Find(kShaderName));
    // The material can outlive its shader. It is then given the shader now found under the name,
    // and holders of the material keep a working one.
    if (!material->shader) material->shader = Shader::Find(kShaderName);
    return material;
}

}  // namespace

// Each call returns the same object, so a property set on it shows in everything drawn with it.
Ref<Material> UiMaterial() { return SharedMaterial<kUi>(); }

Ref<Material> UiSeparateAlphaMaterial() { return SharedMaterial<kUiSeparateAlpha>(); }

Ref<Material> TextMaterial() { return SharedMaterial<kText>(); }

Ref<Material> CopyMaterial() { return SharedMaterial<kCopy>(); }

// The standard properties are appended after those in `more`, so the caller's come first in the
// definition.
ShaderDefinition UiDefinition(std::string_view name, std::string fragment, std::vector<PropertyDeclaration> more) {
    ShaderDefinition definition{.name = std::string(name),
                                .properties = std::move(more),
                                .keywords = {std::string(kAlphaClip)},
                                .renderQueue = RenderQueue::kTransparent};
    definition.properties.push_back(Declare::Sampler(kMainTextureProperty));
    definition.properties.push_back(Declare::Sampler(kAlphaTextureProperty));
    definition.properties.push_back(Declare::Colour(kColorProperty));

    ShaderPass pass{.fragment = std::move(fragment), .state = kBlended};
    pass.state.cull = CullMode::Off;
    // The values of a default StencilState and all colour channels become the property defaults,
    // so a material on which SetStencil was never called draws unmasked.
    for (const auto& [field, property, value] : MaskSettings({}, kAllColorChannels)) {
        definition.properties.push_back(Declare::Float(property, static_cast<float>(value)));
        // Makes the pass take this piece of state from the material's property, which lets
        // materials of one shader differ in their masks.
        pass.bindings.push_back({field, property});
    }
    definition.passes.push_back(std::move(pass));
    return definition;
}

// Goes by property names alone. A single missing one is enough for false, since SetStencil writes
// them all.
bool SupportsStencil(const Material& material) {
    for (const MaskSetting& setting : MaskSettings({}, kAllColorChannels)) {
        if (!material.HasProperty(setting.property)) return false;
    }
    return true;
}

// Writes every setting, so nothing of an earlier mask remains. A default StencilState with
// kAllColorChannels undoes a mask.
void SetStencil(Material& material, const StencilState& stencil, uint8_t colorMask) {
    for (const MaskSetting& setting : MaskSettings(stencil, colorMask))
        material.SetInt(setting.property, setting.value);
}

// Each name that a shared material asks for has to have its definition in this list.
std::vector<ShaderDefinition> All() {
    return {UiDefinition(kUi, kTintedTexture),
            UiDefinition(kUiSeparateAlpha, kTintedWithSeparateAlpha),
            UiDefinition(kText, kTintedCoverage),
            UnlitDefinition(kUnlit, RenderQueue::kOpaque, {}),
            UnlitDefinition(kUnlitTransparent, RenderQueue::kTransparent, kBlended),
            CopyDefinition()};
}

}  // namespace platform::BuiltInShaders
