/*
 * Makes a fresh material for each change instead of editing the one in use. OnEnable and
 * setFloatColor both end in Rebuild, which does nothing until the graphic has been found, so a
 * colour set before that is just stored and goes in with the first enabling.
 */
#include "framework/ui/modifiers/float_material.h"

#include <fmt/format.h>

#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/runtime/scene_object_utils.h"
#include "framework/ui/effects/effect_shaders.h"

namespace keln {

void PFloatMaterial_Dll::setFloatColor(Color color) {
    // One channel moved by 1/255 gives about 1.5e-5, well above the limit, so the smallest 8-bit
    // colour step still rebuilds.
    if ((_floatColor.ToVector4() - color.ToVector4()).sqrMagnitude() < 1e-10f) return;
    _floatColor = color;
    Rebuild();
}

void PFloatMaterial_Dll::OnEnable() {
    UiBehaviour::OnEnable();
    if (!_image) _image = GetComponent<MaskableGraphic>();
    Rebuild();
}

void PFloatMaterial_Dll::OnDestroy() {
    if (const Ref<Material> made = std::exchange(_made, nullptr)) SceneObjectUtils::DestroyImmediate(made);
    UiBehaviour::OnDestroy();
}

void PFloatMaterial_Dll::Rebuild() {
    if (!_image) return;
    const Ref<Shader> shader = Shader::Find(EffectShaders::kFloatLight);
    if (!shader) {
        GlobalLogger::Error(fmt::format("The shader \"{}\" is missing", EffectShaders::kFloatLight), this);
        // The graphic keeps the material it had.
        return;
    }
    const Ref<Material> made = Create<Material>(shader);
    // The graphic's colour is copied here, so a later change of it shows at the next rebuild.
    made->SetColor("_Color", _image->color());
    made->SetColor("_FlowlightColor", _floatColor);
    made->SetFloat("_Lengthlitandlar", lenghtlitAndLar);
    made->SetFloat("_MoveSpeed", speed);
    made->SetFloat("_Power", power);
    made->SetFloat("_LargeWidth", largeWidth);
    made->SetFloat("_LittleWidth", littleWidth);
    made->SetFloat("_WidthRate", widthRate);
    made->SetFloat("_XOffset", xOffset);
    made->SetFloat("_HeightRate", heightRate);
    made->SetFloat("_YOffset", yOffset);
    _image->setMaterial(made);
    // Each rebuild would otherwise leave the material before it behind.
    if (const Ref<Material> before = std::exchange(_made, made)) SceneObjectUtils::DestroyImmediate(before);
}

}  // namespace keln
