/*
 * Steps in when the image settles which material to draw with. Enabling and disabling mark the
 * image's material dirty so that the choice is made again, and ModifyMaterial then sets the
 * blending on the material it is handed or on its own copy, and picks the shader by the sprite.
 */
#include "framework/ui/modifiers/image_blend_mode.h"

#include "framework/foundation/math/shader_property.h"
#include "framework/foundation/runtime/scene_object_utils.h"
#include "framework/ui/effects/effect_shaders.h"
#include "framework/ui/images/image_core.h"
#include "platform/graphics/built_in_shaders.h"

namespace keln {

bool PImageBlendMode_Dll::IsShared(const Ref<Material>& material) {
    return material == BuiltInShaders::UiMaterial() || material == BuiltInShaders::UiSeparateAlphaMaterial() ||
           material == ImageCore::defaultETC1GraphicMaterial();
}

void PImageBlendMode_Dll::OnEnable() {
    UiBehaviour::OnEnable();
    if (!_image) _image = GetComponent<IImage>();
    if (_image) _image->SetMaterialDirty();
}

void PImageBlendMode_Dll::OnDisable() {
    if (_image) _image->SetMaterialDirty();
    UiBehaviour::OnDisable();
}

void PImageBlendMode_Dll::OnDestroy() {
    // Just the copy is owned here; a material that came in from elsewhere is changed in place and
    // left to its owner.
    if (_copy) SceneObjectUtils::DestroyImmediate(_copy);
    UiBehaviour::OnDestroy();
}

Ref<Material> PImageBlendMode_Dll::ModifyMaterial(Ref<Material> material) {
    if (!_image) return nullptr;
    if (!material) return material;
    if (IsShared(material)) {
        if (!_copy) {
            _copy = Create<Material>(material);
            // A fresh copy has the shader of the default, whatever sprite was seen before.
            _sprite = nullptr;
        }
        material = _copy;
    }
    const ShaderProperty::Ids& ids = ShaderProperty::ids();
    material->SetInt(ids.Source, static_cast<int32_t>(src));
    material->SetInt(ids.Dest, static_cast<int32_t>(dest));
    material->setRenderQueue(renderQueue);

    const Ref<Sprite> shown = _image->sprite();
    // Blend factors and queue are set above this exit, so changes of those fields take effect even
    // when the sprite stays the same.
    if (SameSprite(shown, _sprite)) return material;
    _sprite = shown;
    if (shown && shown->alphaTexture()) {
        // The shader is looked up once and kept; when it is not found, the material keeps its
        // present shader and the next sprite change tries again.
        if (!_etc1) _etc1 = Shader::Find(EffectShaders::kAdditiveEtc1);
        if (_etc1) material->shader = _etc1;
        material->setMainTexture(shown->texture());
        material->SetTexture(ids.AlphaTex, shown->alphaTexture());
    } else {
        if (!_default) _default = Shader::Find(EffectShaders::kAdditive);
        if (_default) material->shader = _default;
    }
    return material;
}

}  // namespace keln
