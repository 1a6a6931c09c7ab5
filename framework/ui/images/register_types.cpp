// The sprite images, as scripts and templates see them.

#include "framework/ui/register_types.h"

#include "framework/ui/images/image_base.h"
#include "framework/ui/images/image_core.h"
#include "framework/ui/images/plain_image.h"
#include "framework/ui/images/repeat_image.h"
#include "framework/ui/images/sprite_collection.h"
#include "framework/ui/images/star_image.h"
#include "platform/reflect/registration.h"

namespace keln {

// The functions are static members of one struct because SpriteInfo, PRepeatImage_Dll and
// PStar_Dll each name this struct as a friend; free functions would not have that access. Each
// string is the name used from outside, independent of the C++ identifier beside it. Renaming a
// C++ member therefore needs only its pointer updated here, while changing a string changes what
// scripts and templates have to write.
struct UiImageRegistration {
    // Copies the fixed array into a vector and keeps its order: left top, right top, right bottom,
    // left bottom. The result is a copy, so a caller that edits it does not touch the coordinates
    // a SpriteInfo keeps for itself.
    static std::vector<Vector2> Corners(const std::array<Vector2, 4>& uv) { return {uv.begin(), uv.end()}; }

    // A property given only a getter, such as mainTexture or hasBorder, has no way to be written
    // from outside. overrideSprite and material do have setters but are registered without
    // kStored, unlike sprite and hole; keep that difference when adding a property.
    static void Core(Module& module) {
        using C = ImageCore;
        RegisterClass<C, MaskableGraphic, ILayoutElement>(module, "keln.ui.ImageCore")
            .Property("sprite", &C::sprite, &C::setSprite, kStored)
            .Property("overrideSprite", &C::overrideSprite, &C::setOverrideSprite)
            .Property("hole", &C::hole, &C::setHole, kStored)
            .Property("material", &C::material, &C::setMaterial)
            .Property("mainTexture", &C::mainTexture)
            .Property("pixelsPerUnit", &C::pixelsPerUnit)
            .Property("hasBorder", &C::hasBorder)
            .Method("GetSpritePadding", &C::GetSpritePadding)
            .Method("GetSpriteBorder", &C::GetSpriteBorder)
            .Method("GetSpriteSize", &C::GetSpriteSize)
            .Method("GetOuterUV", &C::GetOuterUV)
            .Method("GetInnterUV", &C::GetInnterUV)
            .Method("GetSpriteMinSize", &C::GetSpriteMinSize)
            .Method("GetAlphaSplitTexuture", &C::GetAlphaSplitTexuture)
            .Method("SetNativeSize", &C::SetNativeSize)
            .StaticProperty("defaultETC1GraphicMaterial", &C::defaultETC1GraphicMaterial);
    }

    // ImageBase names ImageCore as its base, so the members registered by Core are not listed
    // again here.
    static void Base(Module& module) {
        // The method comes before the origin, which setting it resets.
        using B = ImageBase;
        RegisterClass<B, ImageCore>(module, "keln.ui.ImageBase")
            .Property("type", &B::type, &B::setType, kStored)
            .Property("preserveAspect", &B::preserveAspect, &B::setPreserveAspect, kStored)
            .Property("fillCenter", &B::fillCenter, &B::setFillCenter, kStored)
            .Property("fillMethod", &B::fillMethod, &B::setFillMethod, kStored)
            .Property("fillAmount", &B::fillAmount, &B::setFillAmount, kStored)
            .Property("fillSlice", &B::fillSlice, &B::setFillSlice, kStored)
            .Property("fillType", &B::fillType, &B::setFillType, kStored)
            .Property("fillClockwise", &B::fillClockwise, &B::setFillClockwise, kStored)
            .Property("fillOrigin", &B::fillOrigin, &B::setFillOrigin, kStored)
            .Property("alphaHitTestMinimumThreshold", &B::alphaHitTestMinimumThreshold,
                      &B::setAlphaHitTestMinimumThreshold, kStored)
            .Method("OnAfterDeserialize", &B::OnAfterDeserialize)
            .Method("OnBeforeSerialize", &B::OnBeforeSerialize);
    }

    // Where a C++ signature hands its result back through a reference parameter or a fixed array,
    // a small lambda turns it into a plain return value. The other members are bound directly.
    static void Sprites(Module& module) {
        // SpriteInfo is the one class here registered with a constructor, so entries can be
        // created from outside and put into a list. The other classes have none registered.
        RegisterClass<SpriteInfo>(module, "keln.ui.SpriteInfo")
            .Constructor<>()
            .Field("sprite", &SpriteInfo::sprite)
            .Field("rect", &SpriteInfo::rect)
            .Field("key", &SpriteInfo::key)
            .Property("uv", [](SpriteInfo& info) { return Corners(info.uv()); })
            .StaticMethod("CalcSpriteUV", [](Ref<Sprite> sprite) {
                // The array needs no initial values: CalcSpriteUV zeroes all four corners before
                // it can return early. A null sprite therefore gives a list of four zero vectors,
                // not an empty list.
                std::array<Vector2, 4> uv;
                SpriteInfo::CalcSpriteUV(sprite, uv);
                return Corners(uv);
            });
        using S = SpriteCollection_Dll;
        // `sprites` is bound as a field, so the list can be changed without any C++ code running.
        // It may hold null entries, which is why the lookups in SpriteCollection_Dll test an entry
        // before they read it.
        RegisterClass<S, DataObject>(module, "keln.ui.SpriteCollection_Dll")
            .Field("sprites", &S::sprites)
            .Field("frameRate", &S::frameRate)
            .Method("TryGetInfo",
                    [](const S& collection, const std::string& key) {
                        // The out parameter becomes the second element of a tuple. A miss gives
                        // (false, null). A hit gives (true, entry), where the entry is the very
                        // object held by the list, so a change to its key or sprite shows in the
                        // collection too.
                        std::shared_ptr<SpriteInfo> info;
                        const bool found = collection.TryGetInfo(key, info);
                        return std::tuple<bool, std::shared_ptr<SpriteInfo>>(found, info);
                    })
            .Method("GetInfoByIndex", &S::GetInfoByIndex)
            .Property("mainTexture", &S::mainTexture)
            .Property("alphaTexture", &S::alphaTexture);
    }

    // The enumeration is registered ahead of the class whose `direction` property has that type.
    // overrideSprite goes without kStored, in line with a value that is kept but plays no part in
    // drawing.
    static void Repeat(Module& module) {
        using R = PRepeatImage_Dll;
        RegisterEnum<R::Direction>(module, "keln.ui.PRepeatImage_Dll.Direction",
                                   {{"Horiazontal", R::Direction::Horiazontal}, {"Vertical", R::Direction::Vertical}});
        // Writes go through the C++ setters, so their rules hold for scripts as well. Setting
        // `interval` from 0.1 to 0.100005, for example, changes nothing, because the step is
        // within the setter's tolerance.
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

    // The three enumerations come first, then the class whose alignMode, alignH and alignV
    // properties use them. Both counts are passed on as given: no range is enforced here or in the
    // setters, and the drawing code copes with an active count above the total.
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

// Base classes go in before the classes that name them: Core registers ImageCore, which Base then
// refers to. Keep that order when adding a type that derives from another one in this list.
void RegisterUiImageTypes(Module& module) {
    UiImageRegistration::Core(module);
    UiImageRegistration::Base(module);
    UiImageRegistration::Sprites(module);
    // These three are bound as data members, not as getter and setter pairs. A write from outside
    // lands in the member itself, with no setter to react to it.
    RegisterClass<PImage_Dll, Image, IImage, IValueField<float>, IValueField<Color>>(module, "keln.ui.PImage_Dll")
        .Field("hole", &PImage_Dll::hole)
        .Field("useSlice", &PImage_Dll::useSlice)
        .Field("forceRebuild", &PImage_Dll::forceRebuild);
    // PRepeatImage_Dll and PStar_Dll derive from MaskableGraphic and not from ImageCore, so these
    // two calls do not build on the image classes registered above.
    UiImageRegistration::Repeat(module);
    UiImageRegistration::Star(module);
}

}  // namespace keln
