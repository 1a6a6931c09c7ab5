#pragma once

#include "framework/foundation/vocabulary.h"
#include "framework/ui/core/ui_roles.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/ui_behaviour.h"

namespace keln {

/// Masks the image on its object with a second sprite: while enabled, the image draws with a material of its own made
/// from the mask shader, which gets both sprites' textures, and its quad's second texture coordinates hold the mask
/// sprite's texture rectangle (the canvas must pass that channel on). "_Offset" holds `offset` and `scale`. It owns the
/// material until it is destroyed. Abstract: scenes place a subclass. Main thread only.
class PTransparentMask_Dll : public UiBehaviour, public IMeshModifier {
public:
    static constexpr char kMaterialName[] = "__TRANSPARNET_MASK_RUNTIME__";

    Ref<Sprite> sprite;
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};

    /// Takes the shader again by the name of the one set.
    void InitShader();
    Ref<Shader> shader() const { return _default; }
    void setShader(Ref<Shader> shader) { _default = shader; }
    Ref<Material> material() const { return _material; }

    /// Only a quad is handled; anything else is logged and left as it is.
    void ModifyMesh(VertexStream& stream) override;
    /// What the animation system calls once it has written new property values into the component.
    void OnAnimationApplied() { UpdateMaterial(); }

protected:
    PTransparentMask_Dll() = default;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct UiModifierRegistration;

    void UpdateMaterial();

    Ref<IImage> _image;
    Ref<Shader> _default;
    Ref<Material> _material;
    Ref<Sprite> _prev;
};

}  // namespace keln
