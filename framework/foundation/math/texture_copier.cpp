/*
 * Draws or copies textures into a rectangle of a target, with a graphics device or without one.
 * `GraphicBlit` places a quad by a matrix set on the material, `GlBlit` passes the rectangle as
 * fractions of the target, and `CopyTexture` moves a region of pixels. The clearing functions are
 * blits of a small texture of one colour. Shaders, materials and small textures are made on first
 * need and then shared, so a blit leaves its texture and matrix set on the material it used.
 */
#include "framework/foundation/math/texture_copier.h"

#include <fmt/format.h>

#include <array>

#include "framework/foundation/math/shader_property.h"
#include "platform/core/error.h"
#include "platform/core/numeric.h"
#include "platform/graphics/blit.h"
#include "platform/graphics/shader.h"

namespace keln::TextureCopier {
namespace {

using Declare = PropertyDeclaration;

// With culling, depth test and depth writes off, the quad is drawn whichever way it faces and
// whatever depth the target holds, and leaves that depth unchanged.
constexpr RenderState kReplacing{.cull = CullMode::Off, .depthTest = Comparison::Off, .depthWrite = false};
constexpr std::string_view kCopyFragment = "vec4 Shade() { return texture(_MainTex, v_uv0.xy); }";

// The static's initialiser runs once, so repeated calls do not register the shaders again.
void RegisterShaders() {
    static const bool registered = [] {
        Shader::Register({.name = std::string(kBlitShader),
                          .properties = {Declare::Sampler(kMainTextureProperty), Declare::Matrix("_ImageMVP")},
                          .passes = {{.vertex = "vec4 Place() { return _ImageMVP * vec4(a_position.xy, 0.0, 1.0); }",
                                      .fragment = std::string(kCopyFragment),
                                      .state = kReplacing}}});
        Shader::Register({.name = std::string(kCopyShader),
                          .properties = {Declare::Sampler(kMainTextureProperty)},
                          .passes = {{.fragment = std::string(kCopyFragment), .state = kReplacing}}});
        return true;
    }();
    (void)registered;
}

// `material` is the caller's static, filled in place. Testing it on each call, instead of creating
// it in the static's initialiser, means that a material that has been destroyed is made again. The
// shaders must be registered before `Find` looks for them.
Ref<Material> SharedMaterial(Ref<Material>& material, std::string_view shader) {
    if (!material) {
        RegisterShaders();
        material = Create<Material>(Shader::Find(shader));
    }
    return material;
}

Ref<PixelTexture> SmallTexture(Ref<PixelTexture>& texture) {
    if (!texture) {
        texture = Create<PixelTexture>(2, 2);
        texture->wrapMode = WrapMode::Clamp;
    }
    return texture;
}

std::array<Color, 4>& colors() {
    static std::array<Color, 4> shared{};
    return shared;
}

// The four shared entries match the 2 by 2 texels. All get the same colour, so it does not matter
// where the quad samples.
void Fill(const Ref<PixelTexture>& texture, Color color) {
    colors().fill(color);
    texture->SetPixels({0, 0, 2, 2}, colors());
    texture->Apply();
}

/// Maps the unit quad onto `position` of a target of `size`, in clip space.
Matrix4x4 QuadToClip(const Rect& position, Vector2 size) {
    // For x 50 and width 100 on a target 200 wide, the scale is 1 and the offset -0.5, so the
    // quad's 0 to 1 lands on -0.5 to 0.5, the middle half of the clip range -1 to 1.
    Matrix4x4 m;
    m(0, 0) = 2 * position.width / size.x;
    m(0, 3) = 2 * position.x / size.x - 1;
    m(1, 1) = 2 * position.height / size.y;
    m(1, 3) = 2 * position.y / size.y - 1;
    m(2, 3) = -1;
    return m;
}

/// `position` in fractions of a target of `size`.
Rect InFractions(const Rect& position, Vector2 size) {
    // The same rectangle, x 50 and width 100 on 200, gives 0.25 and 0.5.
    return {position.x / size.x, position.y / size.y, position.width / size.x, position.height / size.y};
}

/// With no device only a plain copy can be drawn, by the platform: `copying` at pass 0.
void RequireCopyingMaterial(const Ref<Material>& material, const Ref<Material>& copying, int32_t passNr) {
    if (material == copying && passNr == 0) return;
    throw InvalidOperationError(
        fmt::format("Drawing with the material {0}, pass {1}, needs a graphics device", material->name(), passNr));
}

}  // namespace

int32_t ImageMVP() {
    static const int32_t id = PropertyId("_ImageMVP").number();
    return id;
}

Ref<Material> graphic_blit_mat() {
    static Ref<Material> s_bg_mat;
    return SharedMaterial(s_bg_mat, kBlitShader);
}

Ref<Material> copyMaterial() {
    static Ref<Material> s_material;
    return SharedMaterial(s_material, kCopyShader);
}

Ref<PixelTexture> color_tex() {
    static Ref<PixelTexture> texture;
    return SmallTexture(texture);
}

Ref<PixelTexture> clear_tex() {
    static Ref<PixelTexture> texture;
    // Filled only when it is created. It is kept apart from `color_tex`, which is refilled with
    // another colour on each coloured clear.
    if (!texture) Fill(SmallTexture(texture), Color::kClear);
    return texture;
}

void GraphicBlit(const Rect& position, Ref<Texture> src, Ref<RenderTexture> dst, Ref<Material> fxMaterial,
                 int32_t passNr) {
    const Ref<Material> material = fxMaterial ? fxMaterial : graphic_blit_mat();
    const Vector2 size = dst->size();
    // Our device takes clip space as OpenGL has it, so the matrix needs no conversion for it.
    material->SetMatrix(ImageMVP(), QuadToClip(position, size));
    // Set on the caller's material too, so `src` stays bound there after the blit.
    material->SetTexture(ShaderProperty::ids().MainTex, src);
    if (GraphicsDevice::Installed()) return Blit::Draw(src, dst, material, passNr);
    // Our own blit shader only places a copy, which the platform draws without a device too; no other can run.
    RequireCopyingMaterial(material, graphic_blit_mat(), passNr);
    // The material is left out here, so its matrix has no effect and the placement is passed as
    // fractions instead.
    Blit::Draw(src, dst, {}, RenderPass::kEveryShaderPass, InFractions(position, size));
}

void ClearWithGraphicBlit(const Rect& position, Ref<RenderTexture> tex) {
    GraphicBlit(position, clear_tex(), tex, graphic_blit_mat(), 0);
}

void ClearWithGraphicBlit(const Rect& position, Ref<RenderTexture> tex, Color color) {
    // Compares squared lengths, which saves a square root. Alpha counts: (0, 0, 0, 0) has length 0
    // and takes the clear texture, while opaque black (0, 0, 0, 1) has length 1 and is filled as a
    // colour.
    if (color.ToVector4().sqrMagnitude() < 1e-5f * 1e-5f) return ClearWithGraphicBlit(position, tex);
    Fill(color_tex(), color);
    GraphicBlit(position, color_tex(), tex, graphic_blit_mat(), 0);
}

void GlBlit(const Rect& rc, Ref<Texture> src, Ref<RenderTexture> dst, Ref<Material> fxMaterial, int32_t passNr) {
    const Rect area = InFractions(rc, dst->size());
    if (fxMaterial) fxMaterial->SetTexture(ShaderProperty::ids().MainTex, src);
    if (fxMaterial && !GraphicsDevice::Installed()) {
        // Only `copyMaterial` at pass 0 gets past this. Emptying `fxMaterial` afterwards turns the
        // draw below into the plain copy and makes it ignore `passNr`.
        RequireCopyingMaterial(fxMaterial, copyMaterial(), passNr);
        fxMaterial = {};
    }
    // Without a material the platform copies the pixels itself, as `copyMaterial` would, device or none.
    Blit::Draw(src, dst, fxMaterial, fxMaterial ? passNr : RenderPass::kEveryShaderPass, area);
}

void CopyTexture(Ref<Texture> src, const Rect& srcRect, Ref<Texture> dst, const Rect& dstRect, bool applyImediatorly) {
    const PixelRect region{SaturatingCast<int32_t>(srcRect.x), SaturatingCast<int32_t>(srcRect.y),
                           SaturatingCast<int32_t>(srcRect.width), SaturatingCast<int32_t>(srcRect.height)};
    // The device copies to a corner; the pixel copy writes a rectangle, which must be the source's size.
    const bool devicesCopy = GraphicsDevice::Installed() && dst.As<RenderTexture>();
    const int32_t width = SaturatingCast<int32_t>(dstRect.width);
    const int32_t height = SaturatingCast<int32_t>(dstRect.height);
    // Copying 64 by 64 into 32 by 32 throws on the pixel path. On the device path the size of
    // `dstRect` is not looked at: only its corner is used, and the region keeps the source's size.
    if (!devicesCopy && (width != region.width || height != region.height)) {
        throw ArgumentError(fmt::format("The rectangle copied into is {0} by {1} pixels, the one copied {2} by {3}",
                                        width, height, region.width, region.height));
    }
    Blit::CopyRegion(src, region, dst, SaturatingCast<int32_t>(dstRect.x), SaturatingCast<int32_t>(dstRect.y));
    if (applyImediatorly) {
        // `As` gives an empty reference for another kind of texture, so the flag has no effect on
        // a render target.
        if (const Ref<PixelTexture> pixels = dst.As<PixelTexture>()) pixels->Apply();
    }
}

}  // namespace keln::TextureCopier
