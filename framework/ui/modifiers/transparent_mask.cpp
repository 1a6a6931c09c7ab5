/*
 * Prepares two things that belong together: a material holding both textures, and mask coordinates
 * in the quad's second channel. OnEnable makes the material once, hands it to the image and asks
 * for a new mesh, which brings ModifyMesh in; later updates come through OnAnimationApplied.
 * OnDisable takes the material off the image but keeps it, so the next enabling uses it again.
 */
#include "framework/ui/modifiers/transparent_mask.h"

#include <fmt/format.h>

#include "framework/foundation/math/shader_property.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/runtime/scene_object_utils.h"
#include "framework/ui/images/image_core.h"
#include "platform/core/log.h"

namespace keln {
namespace {

/// With a sprite, its texture, and its alpha texture with the keyword on when it has one; without, nothing.
void FillTextures(Material& material, Ref<Sprite> sprite, PropertyId main, PropertyId alpha, std::string_view keyword) {
    // A sprite without an alpha texture clears the slot and turns the keyword off, so nothing is
    // left over from the sprite before it.
    const Ref<PixelTexture> alphaTexture = sprite ? sprite->alphaTexture() : nullptr;
    material.SetTexture(main, sprite ? Ref<Texture>(sprite->texture()) : Ref<Texture>());
    material.SetTexture(alpha, alphaTexture);
    material.SetKeyword(keyword, alphaTexture != nullptr);
}

}  // namespace

void PTransparentMask_Dll::InitShader() {
    if (!_default) return;
    // When the lookup finds nothing, the shader already set is kept.
    if (const Ref<Shader> found = Shader::Find(_default->name())) _default = found;
}

void PTransparentMask_Dll::OnEnable() {
    UiBehaviour::OnEnable();
    if (!_image) _image = GetComponent<IImage>();
    // An existing material is used again as it is, so a shader set after the first one was made
    // does not change it.
    if (!_material && _default) {
        _material = Create<Material>(_default);
        _material->setName(kMaterialName);
    }
    if (_image) {
        if (_material) _image->setMaterial(_material);
        _image->SetMaterialDirty();
        // The quad's coordinates come from this modifier.
        _image->SetVerticesDirty();
    }
    // Forgetting the last sprite makes UpdateMaterial fill the textures again at this enabling, in
    // case the mask sprite was replaced meanwhile.
    _prev = nullptr;
    UpdateMaterial();
}

void PTransparentMask_Dll::UpdateMaterial() {
    if (!_image || !_material) return;
    const Ref<Sprite> shown = _image->sprite();
    if (!shown) return;
    if (!SameSprite(shown, _prev)) {
        FillTextures(*_material, sprite, "_Mask", "_AlphaMask", "MASK_ETC1");
        FillTextures(*_material, shown, kMainTextureProperty, kAlphaTextureProperty, "SPRITE_ETC1");
        _prev = shown;
    }
    // Written on each call that gets this far, even with an unchanged sprite, because animation
    // can move these values. The defaults give (0, 0, 1, 1).
    _material->SetVector(ShaderProperty::ids().Offset, {offset.x, offset.y, scale.x, scale.y});
}

void PTransparentMask_Dll::ModifyMesh(VertexStream& stream) {
    if (stream.vertexCount() != 4) {
        Log::Error(fmt::format("Modify Mesh Error: vercount={}", stream.vertexCount()), this);
        return;
    }
    if (!sprite) {
        Log::Error(fmt::format("{} has no sprite", SceneObjectUtils::GetFullPath(transform())), this);
        return;
    }
    try {
        const Vector4 uv = sprite->outerUv();
        // The order has to match the quad's vertices: a rectangle of (0.25, 0.5, 0.5, 0.75) gives
        // (0.25, 0.5), (0.25, 0.75), (0.5, 0.75) and (0.5, 0.5).
        const Vector4 corners[4] = {{uv.x, uv.y, 0, 0}, {uv.x, uv.w, 0, 0}, {uv.z, uv.w, 0, 0}, {uv.z, uv.y, 0, 0}};
        for (int32_t i = 0; i < 4; ++i) {
            UiVertex vertex = stream.GetVertex(i);
            vertex.uv1 = corners[i];
            stream.SetVertex(i, vertex);
        }
    } catch (const std::exception& error) {
        GlobalLogger::Error(
            fmt::format("{} Modify Error:\r\n{}", SceneObjectUtils::GetFullPath(transform()), error.what()));
    }
}

void PTransparentMask_Dll::OnDisable() {
    if (_image) {
        _image->setMaterial(nullptr);
        // The mesh is built again so that the mask coordinates go with the material.
        _image->SetVerticesDirty();
    }
    UiBehaviour::OnDisable();
}

void PTransparentMask_Dll::OnDestroy() {
    if (_material) SceneObjectUtils::DestroyImmediate(_material);
    UiBehaviour::OnDestroy();
}

}  // namespace keln
