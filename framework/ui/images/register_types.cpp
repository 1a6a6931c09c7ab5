// The sprite images, as scripts and templates see them.

#include "framework/ui/register_types.h"

#include "framework/ui/images/image_core.h"
#include "framework/ui/images/plain_image.h"
#include "framework/ui/images/repeat_image.h"
#include "framework/ui/images/star_image.h"
#include "platform/reflect/registration.h"

namespace keln {

struct UiImageRegistration {
    static void Repeat(Module& module) {
        using R = PRepeatImage_Dll;
        RegisterEnum<R::Direction>(module, "keln.ui.PRepeatImage_Dll.Direction",
                                   {{"Horiazontal", R::Direction::Horiazontal}, {"Vertical", R::Direction::Vertical}});
        RegisterClass<R, MaskableGraphic, ILayoutElement, IImage>(module, "keln.ui.PRepeatImage_Dll")
            .Property("direction", &R::direction, &R::setDirection, kStored)
            .Property("sprite", &R::sprite, &R::setSprite, kStored)
            .Property("overrideSprite", &R::overrideSprite, &R::setOverrideSprite)
            .Property("fillCenter", &R::fillCenter, &R::setFillCenter, kStored)
            .Property("interval", &R::interval, &R::setInterval, kStored)
            .Property("mainTexture", &R::mainTexture)
            .Property("hasBorder", &R::hasBorder)
            .Property("pixelsPerUnit", &R::pixelsPerUnit)
            .Method("SetNativeSize", &R::SetNativeSize);
    }

    static void Star(Module& module) {
        using S = PStar_Dll;
        RegisterEnum<S::AlignMode>(module, "keln.ui.PStar_Dll.AlignMode",
                                   {{"Auto", S::AlignMode::Auto}, {"Assign", S::AlignMode::Assign}});
        RegisterEnum<S::ALignH>(module, "keln.ui.PStar_Dll.ALignH",
                                {{"Left", S::ALignH::Left}, {"Mid", S::ALignH::Mid}, {"Right", S::ALignH::Right}});
        RegisterEnum<S::AlignV>(
            module, "keln.ui.PStar_Dll.AlignV",
            {{"Top", S::AlignV::Top}, {"Center", S::AlignV::Center}, {"Bottom", S::AlignV::Bottom}});
        using Keyed = IValueField<int32_t, int32_t>;
        RegisterClass<S, MaskableGraphic, IUIElement, ILayoutElement, IValueField<int32_t>, Keyed>(module,
                                                                                                   "keln.ui.PStar_Dll")
            .Property("countStar", &S::countStar, &S::setCountStar, kStored)
            .Property("countActive", &S::countActive, &S::setCountActive, kStored)
            .Property("baseSprite", &S::baseSprite, &S::setBaseSprite, kStored)
            .Property("sprite", &S::sprite, &S::setSprite, kStored)
            .Property("maxColumn", &S::maxColumn, &S::setMaxColumn, kStored)
            .Property("alignMode", &S::alignMode, &S::setAlignMode, kStored)
            .Property("alignH", &S::alignH, &S::setAlignH, kStored)
            .Property("alignV", &S::alignV, &S::setAlignV, kStored)
            .Property("interval", &S::interval, &S::setInterval, kStored)
            .Property("mainTexture", &S::mainTexture)
            .Method("GetAlphaSplitTexuture", &S::GetAlphaSplitTexuture);
    }
};

void RegisterUiImageTypes(Module& module) {
    RegisterClass<ImageCore, MaskableGraphic>(module, "keln.ui.ImageCore")
        .StaticProperty("defaultETC1GraphicMaterial", &ImageCore::defaultETC1GraphicMaterial);
    RegisterClass<PImage_Dll, Image, IImage, IValueField<float>, IValueField<Color>>(module, "keln.ui.PImage_Dll")
        .Field("hole", &PImage_Dll::hole)
        .Field("useSlice", &PImage_Dll::useSlice)
        .Field("forceRebuild", &PImage_Dll::forceRebuild);
    UiImageRegistration::Repeat(module);
    UiImageRegistration::Star(module);
}

}  // namespace keln
