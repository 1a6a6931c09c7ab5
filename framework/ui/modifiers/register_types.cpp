// The material and mesh modifiers of images, as scripts and templates see them.

#include "framework/ui/register_types.h"

#include "framework/ui/modifiers/float_material.h"
#include "framework/ui/modifiers/image_blend_mode.h"
#include "framework/ui/modifiers/transparent_mask.h"
#include "platform/reflect/registration.h"

namespace keln {

// The three modifier classes name this struct as a friend, which lets the code in it reach their
// private and protected members.
struct UiModifierRegistration {
    // The quoted names are what scripts and templates use, odd spellings included, so they have to
    // stay when a C++ member is renamed.
    static void Register(Module& module) {
        using M = PTransparentMask_Dll;
        // The shader goes through its accessors because the field is private. `material` has no
        // setter and can only be read.
        RegisterClass<M, UiBehaviour>(module, "keln.ui.PTransparentMask_Dll")
            .Field("sprite", &M::sprite)
            .Field("offset", &M::offset)
            .Field("scale", &M::scale)
            .Property("_default", &M::shader, &M::setShader, kStored)
            .Property("material", &M::material)
            .Method("InitShader", &M::InitShader)
            .Method("OnAnimationApplied", &M::OnAnimationApplied);
        using F = PFloatMaterial_Dll;
        // The nine numbers are plain fields, so writing one rebuilds nothing; `floatColor` goes
        // through its setter, which does.
        RegisterClass<F, UiBehaviour>(module, "keln.ui.PFloatMaterial_Dll")
            .Field("lenghtlitAndLar", &F::lenghtlitAndLar)
            .Field("speed", &F::speed)
            .Field("power", &F::power)
            .Field("largeWidth", &F::largeWidth)
            .Field("littleWidth", &F::littleWidth)
            .Field("widthRate", &F::widthRate)
            .Field("xOffset", &F::xOffset)
            .Field("heightRate", &F::heightRate)
            .Field("yOffset", &F::yOffset)
            .Property("floatColor", &F::floatColor, &F::setFloatColor, kStored)
            .Property("material", &F::material);
        using B = PImageBlendMode_Dll;
        // Writing these fields marks nothing dirty; they are read at the next ModifyMaterial.
        RegisterClass<B, UiBehaviour>(module, "keln.ui.PImageBlendMode_Dll")
            .Field("src", &B::src)
            .Field("dest", &B::dest)
            .Field("renderQueue", &B::renderQueue)
            .Method("ModifyMaterial", &B::ModifyMaterial);
    }
};

void RegisterUiModifierTypes(Module& module) { UiModifierRegistration::Register(module); }

}  // namespace keln
