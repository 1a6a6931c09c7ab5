// The effect graphics and their shaders, as scripts and templates see them.

#include "framework/ui/register_types.h"

#include "framework/ui/effects/effect_shaders.h"
#include "framework/ui/effects/ghost_tail.h"
#include "framework/ui/effects/pixel_disper_image.h"
#include "framework/ui/effects/ui_particle_system.h"
#include "platform/reflect/registration.h"

namespace keln {

// `UIParticleSystem_Dll` and `PixelDisperImage_Dll` name this struct as a friend, so renaming it
// means changing their headers too.
struct UiEffectRegistration {
    static void Register(Module& module) {
        using P = UIParticleSystem_Dll;
        RegisterClass<P, MaskableGraphic>(module, "keln.ui.UIParticleSystem_Dll")
            .Field("fixedTime", &P::fixedTime)
            .Field("maxParticleCount", &P::maxParticleCount)
            .Field("uvStartAtBottom", &P::uvStartAtBottom)
            .Property("mainTexture", &P::mainTexture);
        using D = PixelDisperImage_Dll;
        // `sprite` and `preserveAspect` go through their setters, so a script's write also marks
        // the grid for rebuilding. `pixels` is a plain field: a new cell size shows only at the
        // next rebuild. `material` has no setter here, in line with the class, which ignores one.
        RegisterClass<D, MaskableGraphic, IImage, IUIElement, ILayoutElement>(module, "keln.ui.PixelDisperImage_Dll")
            .Field("shader", &D::shader)
            .Field("mask", &D::mask)
            .Field("gradient", &D::gradient)
            .Field("pixels", &D::pixels)
            .Field("distance", &D::distance)
            .Field("beginColor", &D::beginColor)
            .Field("endColor", &D::endColor)
            .Field("ratio", &D::ratio)
            .Property("sprite", &D::sprite, &D::setSprite, kStored)
            .Property("overrideSprite", &D::overrideSprite, &D::setOverrideSprite)
            .Property("preserveAspect", &D::preserveAspect, &D::setPreserveAspect, kStored)
            .Property("material", &D::material)
            .Property("mainTexture", &D::mainTexture)
            .Method("OnAnimationApplied", &D::OnAnimationApplied);
        using G = UIGhostTail_Dll;
        // Plain fields are enough here, since the band's mesh is rebuilt each frame and picks up
        // new values by itself.
        RegisterClass<G, ImageCore>(module, "keln.ui.UIGhostTail_Dll")
            .Field("speed", &G::speed)
            .Field("length", &G::length)
            .Field("thickness", &G::thickness);
    }
};

// Registers the shaders along with the classes, so that `Shader::Find` can supply the one a
// dispersal image needs.
void RegisterUiEffectTypes(Module& module) {
    EffectShaders::Register();
    UiEffectRegistration::Register(module);
}

}  // namespace keln
