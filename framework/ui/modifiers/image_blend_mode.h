#pragma once

#include "framework/foundation/vocabulary.h"
#include "framework/ui/core/ui_roles.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/ui_behaviour.h"
#include "platform/graphics/render_state.h"

namespace keln {

/// Draws the image on its object with an additive shader, "Keln/UI/Additive" or, for a sprite with a separate alpha
/// texture, "Keln/UI/AdditiveETC1", blended by `src` and `dest` in the render queue `renderQueue`. It changes the
/// material that the image would draw with, except the shared default material, which it copies once so that other
/// graphics keep it as it is. The shader is switched only when the sprite changes. Abstract: scenes place a subclass.
/// Main thread only.
class PImageBlendMode_Dll : public UiBehaviour, public IMaterialModifier {
public:
    BlendFactor src = BlendFactor::SrcAlpha;
    BlendFactor dest = BlendFactor::OneMinusSrcAlpha;
    int32_t renderQueue = 3000;

    /// No material without an image.
    Ref<Material> ModifyMaterial(Ref<Material> material) override;

protected:
    PImageBlendMode_Dll() = default;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct UiModifierRegistration;

    /// Whether every graphic without a material of its own draws with it.
    static bool IsShared(const Ref<Material>& material);

    Ref<IImage> _image;
    Ref<Shader> _default;
    Ref<Shader> _etc1;
    Ref<Sprite> _sprite;
    /// Its copy of the shared default, made on first need.
    Ref<Material> _copy;
};

}  // namespace keln
