// The prefab widgets, colour groups and popup placement, as scripts and templates see them.

#include "framework/ui/register_types.h"

#include "framework/ui/widgets/rect_transform_extensions.h"
#include "framework/ui/widgets/ui_color_group.h"
#include "framework/ui/widgets/ui_prefab_replace.h"
#include "framework/ui/widgets/ui_slider.h"
#include "framework/ui/widgets/ui_star.h"
#include "platform/reflect/registration.h"

namespace keln {

// `UIColorGroup_Dll` and `UIPrefabReplace_Dll` name this struct as a friend, which is why it
// stands outside the unnamed namespace below: in there it would be a different type and lose that
// access.
struct UiWidgetRegistration {
    static void Widgets(Module& module) {
        using S = UISlider_Dll;
        // Properties with a setter carry `kStored`; `slider` has only a getter.
        RegisterClass<S, UICore, IRangeField<float>, IValueField<float>, IUIChangable<float>>(module,
                                                                                              "keln.ui.UISlider_Dll")
            .Property("direction", &S::direction, &S::setDirection, kStored)
            .Property("wholeNumbers", &S::wholeNumbers, &S::setWholeNumbers, kStored)
            .Property("minValue", &S::minValue, &S::setMinValue, kStored)
            .Property("maxValue", &S::maxValue, &S::setMaxValue, kStored)
            .Property("value", &S::value, &S::setValue, kStored)
            .Property("slider", &S::slider);
        using T = UIStar_Dll;
        // The two `IValueField` instances are distinct types, so each is listed as a base of its
        // own.
        RegisterClass<T, UICore, IValueField<int32_t>, IValueField<int32_t, int32_t>>(module, "keln.ui.UIStar_Dll")
            .Property("activeValue", &T::activeValue, &T::setActiveValue, kStored)
            .Property("numStars", &T::numStars, &T::setNumStars, kStored)
            .Property("maxColumn", &T::maxColumn, &T::setMaxColumn, kStored)
            .Property("stars", &T::stars);
        using P = UIPrefabReplace_Dll;
        // `skinList` is a bare field, so changing it redraws nothing. Fill it before writing a new
        // `skinIndex`: an index that finds no skin logs a warning and clears the dirty flag, and
        // filling the list later does not bring the skin up.
        RegisterClass<P, UiBehaviour, IUIElement, IValueField<int32_t>>(module, "keln.ui.UIPrefabReplace_Dll")
            .Field("skinList", &P::skinList)
            .Property("skinIndex", &P::skinIndex, &P::setSkinIndex, kStored)
            .Property("instance", &P::instance);
        using C = UIColorGroup_Dll;
        // `multiColor` is worked out by the update and therefore read-only here.
        // `OnAnimationApplied` updates unconditionally, whereas `setColor` skips a colour close to
        // the current one.
        RegisterClass<C, Behaviour>(module, "keln.ui.UIColorGroup_Dll")
            .Property("color", &C::color, &C::setColor, kStored)
            .Property("multiColor", &C::multiColor)
            .Method("OnAnimationApplied", &C::OnAnimationApplied);
    }
};

namespace {

void RegisterPlacement(Module& module) {
    namespace R = RectTransformExtensions;
    using Target = void (*)(Ref<RectTransform>, Ref<RectTransform>);
    using TargetAxis = void (*)(Ref<RectTransform>, Ref<RectTransform>, int32_t);
    using Point = void (*)(Ref<RectTransform>, Vector2, Vector2);
    using PointAxis = void (*)(Ref<RectTransform>, Vector2, Vector2, int32_t);
    // `Snap` names four overloads, so each cast picks one by its exact signature. All four share
    // one registered name and differ only in their parameters; a changed signature in the header
    // needs its alias above changed too.
    RegisterStatic(module, "keln.ui.RectTransformExtensions")
        .StaticMethod("GetLocalRect", &R::GetLocalRect)
        .StaticMethod("GetDistanceTo", &R::GetDistanceTo)
        .StaticMethod("CalcScreenArea", &R::CalcScreenArea)
        .StaticMethod("GetScreenBounds", &R::GetScreenBounds)
        .StaticMethod("GetBounds", &R::GetBounds)
        .StaticMethod("Snap", static_cast<Target>(&R::Snap))
        .StaticMethod("Snap", static_cast<TargetAxis>(&R::Snap))
        .StaticMethod("Snap", static_cast<Point>(&R::Snap))
        .StaticMethod("Snap", static_cast<PointAxis>(&R::Snap))
        .StaticMethod("Place", &R::Place);
}

}  // namespace

// Registers the classes, then the placement functions, none of which takes or returns one of those
// widgets.
void RegisterUiWidgetTypes(Module& module) {
    UiWidgetRegistration::Widgets(module);
    RegisterPlacement(module);
}

}  // namespace keln
