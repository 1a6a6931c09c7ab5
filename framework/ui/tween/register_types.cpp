// The UI tween groups, as scripts and templates see them.

#include "framework/ui/register_types.h"

#include "framework/ui/tween/ui_tween.h"
#include "platform/reflect/registration.h"

namespace keln {

// Binds the tween entry, the rectangle snapshot and the tween component to the script module. The
// entry and snapshot are exposed as plain fields, so writing them checks nothing; an entry's mode
// is checked when GetTween builds from it, and a component's group mode when CreateTweener runs.
// Playback is driven through the component's methods, while its playing state can be read but not
// set.
struct UiTweenRegistration {
    static void Register(Module& module) {
        using P = UITweenParameter;
        // Registered as flags because an entry's parameter is a set: X and Y together move both
        // axes in one tween.
        RegisterEnum<P>(module, "keln.ui.UITweenParameter",
                        {{"X", P::X},
                         {"Y", P::Y},
                         {"ScaleX", P::ScaleX},
                         {"ScaleY", P::ScaleY},
                         {"RotateZ", P::RotateZ},
                         {"Alpha", P::Alpha},
                         {"Color", P::Color}},
                        EnumStyle::Flags);
        // Cache and Restore are static and take the transform as an argument, so a script can
        // snapshot a rectangle without a tween component.
        RegisterClass<RectData>(module, "keln.ui.RectData")
            .Constructor<>()
            .Field("anchorMax", &RectData::anchorMax)
            .Field("anchorMin", &RectData::anchorMin)
            .Field("anchorPosition", &RectData::anchorPosition)
            .Field("pivot", &RectData::pivot)
            .Field("sizeDelta", &RectData::sizeDelta)
            .Field("offsetMin", &RectData::offsetMin)
            .Field("offsetMax", &RectData::offsetMax)
            .Field("scale", &RectData::scale)
            .Field("rotate", &RectData::rotate)
            .StaticMethod("Cache", &RectData::Cache)
            .StaticMethod("Restore", &RectData::Restore);
        using D = UITweenData;
        // Values that a script puts in transform, canvasGroup and colorGroup hold for a direct
        // GetTween call; UITween_Dll::CreateTweener overwrites all three with the component's own.
        RegisterClass<D>(module, "keln.ui.UITweenData")
            .Constructor<>()
            .Field("mode", &D::mode)
            .Field("parameter", &D::parameter)
            .Field("loopType", &D::loopType)
            .Field("value", &D::value)
            .Field("color", &D::color)
            .Field("vector", &D::vector)
            .Field("curve", &D::curve)
            .Field("ease", &D::ease)
            .Field("offset", &D::offset)
            .Field("useLocal", &D::useLocal)
            .Field("useShortestPath", &D::useShortestPath)
            .Field("delay", &D::delay)
            .Field("duration", &D::duration)
            .Field("loop", &D::loop)
            .Field("transform", &D::transform)
            .Field("canvasGroup", &D::canvasGroup)
            .Field("colorGroup", &D::colorGroup)
            .Method("GetTween", &D::GetTween);
        using T = UITween_Dll;
        // The underscored fields are registered with kPrivate. Left empty, they are looked up on
        // the object by Prepare, so they need a value just to point the tween at another target.
        RegisterClass<T, Behaviour>(module, "keln.ui.UITween_Dll")
            .Field("datas", &T::datas)
            .Field("playOnAwake", &T::playOnAwake)
            .Field("loopType", &T::loopType)
            .Field("groupMode", &T::groupMode)
            .Field("loop", &T::loop)
            .Field("duration", &T::duration)
            .Field("delay", &T::delay)
            .Field("_transform", &T::_transform, kPrivate)
            .Field("_canvasGroup", &T::_canvasGroup, kPrivate)
            .Field("_colorGroup", &T::_colorGroup, kPrivate)
            .Property("isPlaying", &T::isPlaying)
            .Method("Play", &T::Play)
            .Method("Stop", &T::Stop)
            .Method("Cache", &T::Cache)
            .Method("Restore", &T::Restore)
            .Method("CreateTweener", &T::CreateTweener);
    }
};

void RegisterUiTweenTypes(Module& module) { UiTweenRegistration::Register(module); }

}  // namespace keln
