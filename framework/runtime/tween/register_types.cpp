/*
 * Publishes the tween library to scripts by registering its enums, easing functions,
 * interpolators, tween classes and extension helpers on a `Module` under dotted names.
 * `RegisterTweenTypes` runs the groups one after another, so that a class comes after the base
 * classes it names. Small lambdas translate between the two sides: setters hand back the tween as
 * a shared pointer, curves and paths are copied into new shared objects, and output parameters
 * become tuples. The name strings are what scripts use, so changing one, even an oddly spelled
 * one, breaks the scripts that rely on it.
 */
#include "framework/runtime/register_types.h"

#include <fmt/format.h>

#include <optional>

#include "framework/runtime/tween/tween_data.h"
#include "framework/runtime/tween/tween_extensions.h"
#include "framework/runtime/tween/tween_group.h"
#include "framework/runtime/tween/tween_wait.h"
#include "platform/reflect/registration.h"
#include "platform/script/table_adapter.h"

namespace keln {
namespace {

/// A script's table as the interpolator of a tween of script values: its methods `Add` and `Interpolate`.
struct TableInterpolator final : Interpolator<Value> {
    explicit TableInterpolator(LuaTable self) : table(std::move(self)) {}
    // A table of a closed state is dropped quietly: the value stays where it is.
    Value Add(Value lhs, Value rhs) const override { return table ? table.CallMethod<Value>("Add", lhs, rhs) : lhs; }
    // The script does the blending itself: it gets the two end values and the progress as the
    // tween passes it, with no clamp, and whatever it returns becomes the result. The table is
    // tested on each call because its state may close between two steps of a running tween.
    Value Interpolate(Value startValue, Value endValue, float time) override {
        return table ? table.CallMethod<Value>("Interpolate", startValue, endValue, time) : startValue;
    }
    LuaTable table;
};

/// What a setter hands back to scripts: the tween itself, shared.
template <class Tween>
std::shared_ptr<Tween> Self(Tween& tween) {
    // `shared_from_this` works only on a tween that a shared pointer already owns; on any other it
    // throws. It gives a pointer to a base type, and the static cast back holds because the
    // argument already is a `Tween`.
    return std::static_pointer_cast<Tween>(tween.shared_from_this());
}

// An absent curve becomes null. A present one is moved into a new immutable object, so later
// changes to the script's own value do not reach the tween.
std::shared_ptr<const Curve> Shared(std::optional<Curve> curve) {
    return curve ? std::make_shared<const Curve>(std::move(*curve)) : nullptr;
}

// The same for waypoints: absent gives null, while an empty list stays an empty list and is left
// for the receiver to judge. Each call makes a separate list, so a script that edits its list must
// hand it over again.
PathInterpolator::Waypoints Shared(std::optional<std::vector<Vector3>> path) {
    return path ? std::make_shared<const std::vector<Vector3>>(std::move(*path)) : nullptr;
}

/// The default that scripts ask the factory for, by its registered type, as the interpolator of that type.
Value DefaultOf(const Type* type, bool throwOnNotFound) {
    // `Get` throws for a null type before it looks at the flag, so this line does not return even
    // when `throwOnNotFound` is false.
    if (!type) return ToValue(InterpolatorFactory::Get(nullptr, throwOnNotFound));
    Value found;
    // Tries one candidate type. The result says whether `type` is that candidate, not whether an
    // interpolator was found; the interpolator, if there is one, goes into `found`. The tag
    // argument carries `T`, since a lambda's template parameter is awkward to name in a call.
    const auto lookUp = [&]<class T>(std::type_identity<T>) {
        if (type != &TypeOf<T>()) return false;
        // Scripts name a type by its registered `Type`, but the factory is keyed by C++ type
        // information; this is where one is exchanged for the other. With `throwOnNotFound` set, a
        // missing entry throws here and the chain below ends.
        const auto interpolator = InterpolatorFactory::Get(&typeid(T), throwOnNotFound);
        // The cast restores the typed interface before the value goes to the script.
        // `IInterpolator` is registered without methods, while `Interpolator<T>` is registered
        // with `Add` and `Interpolate`.
        if (interpolator) found = ToValue(std::static_pointer_cast<Interpolator<T>>(interpolator));
        return true;
    };
    // Evaluation stops at the first type that matches. A type that C++ code adds to the factory
    // stays unknown to scripts until it also gets a lookup here. `Value` is in the list although
    // the factory does not start with a default for it, so it is found only once one has been
    // registered.
    const bool known = lookUp(std::type_identity<int32_t>()) || lookUp(std::type_identity<float>()) ||
                       lookUp(std::type_identity<Rect>()) || lookUp(std::type_identity<Color>()) ||
                       lookUp(std::type_identity<Vector2>()) || lookUp(std::type_identity<Vector3>()) ||
                       lookUp(std::type_identity<Vector4>()) || lookUp(std::type_identity<Value>());
    // Two cases end here: a listed type, with or without an interpolator, and an unlisted type
    // when the caller accepts an empty value. An unlisted type with `throwOnNotFound` set goes on
    // to the error, which has the same wording as the factory's own.
    if (known || !throwOnNotFound) return found;
    throw KeyNotFoundError(fmt::format("There is no default interpolator defined for type '{0}'", type->name()));
}

// Pairs each script name with the C++ constant and not with a number, so renumbering an enum needs
// no change here. A new enumerator, however, stays invisible to scripts by name until it is added
// to its list.
void RegisterEnums(Module& module) {
    RegisterEnum<TweenState>(module, "keln.utils.tween.TweenState",
                             {{"STOPPED", TweenState::STOPPED},
                              {"PAUSED", TweenState::PAUSED},
                              {"PLAYING", TweenState::PLAYING},
                              {"STARTED", TweenState::STARTED}});
    RegisterEnum<TweenWrapMode>(
        module, "keln.utils.tween.TweenWrapMode",
        {{"None", TweenWrapMode::None}, {"Loop", TweenWrapMode::Loop}, {"PingPong", TweenWrapMode::PingPong}});
    RegisterEnum<TweenDirection>(module, "keln.utils.tween.TweenDirection",
                                 {{"FORWARD", TweenDirection::FORWARD}, {"REVERSE", TweenDirection::REVERSE}});
    RegisterEnum<TweenGroupMode>(
        module, "keln.utils.tween.TweenGroupMode",
        {{"Sequential", TweenGroupMode::Sequential}, {"Concurrent", TweenGroupMode::Concurrent}});
    RegisterEnum<TweenTargetMode>(module, "keln.utils.tween.TweenTargetMode",
                                  {{"From", TweenTargetMode::From}, {"To", TweenTargetMode::To}});
    RegisterEnum<EasePathType>(module, "keln.utils.tween.EasePathType",
                               {{"LINE", EasePathType::LINE}, {"CATMULLROM", EasePathType::CATMULLROM}});
    // The one enum here that is registered with the `Flags` style; the others take the default
    // style.
    RegisterEnum<TweenParamater>(module, "keln.utils.tween.TweenParamater",
                                 {{"X", TweenParamater::X},
                                  {"Y", TweenParamater::Y},
                                  {"Z", TweenParamater::Z},
                                  {"ScaleX", TweenParamater::ScaleX},
                                  {"ScaleY", TweenParamater::ScaleY},
                                  {"ScaleZ", TweenParamater::ScaleZ},
                                  {"RotateX", TweenParamater::RotateX},
                                  {"RotateY", TweenParamater::RotateY},
                                  {"RotateZ", TweenParamater::RotateZ},
                                  {"Alpha", TweenParamater::Alpha}},
                                 EnumStyle::Flags);
    // `Curve` is listed like the formulas, but asking `GetFunction` for it gives `Linear`; the
    // tween's own curve is not reachable that way.
    RegisterEnum<EaseType>(module, "keln.utils.tween.EaseType",
                           {{"Linear", EaseType::Linear},
                            {"Bounce", EaseType::Bounce},
                            {"BackEaseIn", EaseType::BackEaseIn},
                            {"BackEaseOut", EaseType::BackEaseOut},
                            {"BackEaseInOut", EaseType::BackEaseInOut},
                            {"CircEaseIn", EaseType::CircEaseIn},
                            {"CircEaseOut", EaseType::CircEaseOut},
                            {"CircEaseInOut", EaseType::CircEaseInOut},
                            {"CubicEaseIn", EaseType::CubicEaseIn},
                            {"CubicEaseOut", EaseType::CubicEaseOut},
                            {"CubicEaseInOut", EaseType::CubicEaseInOut},
                            {"ExpoEaseIn", EaseType::ExpoEaseIn},
                            {"ExpoEaseOut", EaseType::ExpoEaseOut},
                            {"ExpoEaseInOut", EaseType::ExpoEaseInOut},
                            {"QuadEaseIn", EaseType::QuadEaseIn},
                            {"QuadEaseOut", EaseType::QuadEaseOut},
                            {"QuadEaseInOut", EaseType::QuadEaseInOut},
                            {"QuartEaseIn", EaseType::QuartEaseIn},
                            {"QuartEaseOut", EaseType::QuartEaseOut},
                            {"QuartEaseInOut", EaseType::QuartEaseInOut},
                            {"QuintEaseIn", EaseType::QuintEaseIn},
                            {"QuintEaseOut", EaseType::QuintEaseOut},
                            {"QuintEaseInOut", EaseType::QuintEaseInOut},
                            {"SineEaseIn", EaseType::SineEaseIn},
                            {"SineEaseOut", EaseType::SineEaseOut},
                            {"SineEaseInOut", EaseType::SineEaseInOut},
                            {"Spring", EaseType::Spring},
                            {"Curve", EaseType::Curve}});
}

// The `using` directive lets the formulas be named without their namespace. It does not clash with
// the ease kinds of the same name, such as `Linear` and `Spring`, because `EaseType` is a scoped
// enum.
void RegisterEasing(Module& module) {
    using namespace TweenEasingFunctions;
    // `GetFunction` wraps the plain function pointer in a `Delegate`, which gives the script
    // something it can call. A number outside the table throws before any delegate is made. The
    // formulas themselves are bound by address, so a script calling `Bounce` directly and one
    // calling the delegate for `EaseType.Bounce` run the same code.
    RegisterStatic(module, "keln.utils.tween.TweenEasingFunctions")
        .StaticMethod("GetFunction", [](EaseType type) { return Delegate<float(float)>(GetFunction(type)); })
        .StaticMethod("Linear", &Linear)
        .StaticMethod("Bounce", &Bounce)
        .StaticMethod("EaseInBack", &EaseInBack)
        .StaticMethod("EaseOutBack", &EaseOutBack)
        .StaticMethod("EaseInOutBack", &EaseInOutBack)
        .StaticMethod("EaseInCirc", &EaseInCirc)
        .StaticMethod("EaseOutCirc", &EaseOutCirc)
        .StaticMethod("EaseInOutCirc", &EaseInOutCirc)
        .StaticMethod("EaseInCubic", &EaseInCubic)
        .StaticMethod("EaseOutCubic", &EaseOutCubic)
        .StaticMethod("EaseInOutCubic", &EaseInOutCubic)
        .StaticMethod("EaseInExpo", &EaseInExpo)
        .StaticMethod("EaseOutExpo", &EaseOutExpo)
        .StaticMethod("EaseInOutExpo", &EaseInOutExpo)
        .StaticMethod("EaseInQuad", &EaseInQuad)
        .StaticMethod("EaseOutQuad", &EaseOutQuad)
        .StaticMethod("EaseInOutQuad", &EaseInOutQuad)
        .StaticMethod("EaseInQuart", &EaseInQuart)
        .StaticMethod("EaseOutQuart", &EaseOutQuart)
        .StaticMethod("EaseInOutQuart", &EaseInOutQuart)
        .StaticMethod("EaseInQuint", &EaseInQuint)
        .StaticMethod("EaseOutQuint", &EaseOutQuint)
        .StaticMethod("EaseInOutQuint", &EaseInOutQuint)
        .StaticMethod("EaseInSine", &EaseInSine)
        .StaticMethod("EaseOutSine", &EaseOutSine)
        .StaticMethod("EaseInOutSine", &EaseInOutSine)
        .StaticMethod("Spring", &Spring);
}

// Registers the typed interface for one value type. Each instantiation is a separate C++ type and
// needs a name of its own, hence the suffix: float becomes "Interpolator_Single".
template <class T>
void RegisterInterpolator(Module& module, const std::string& suffix) {
    // The member pointers name virtual methods, so a call on any derived blend reaches that
    // blend's override. This is why the concrete blends do not register `Add` and `Interpolate`
    // again.
    RegisterClass<Interpolator<T>>(module, "keln.utils.tween.calc.Interpolator_" + suffix)
        .Method("Add", &Interpolator<T>::Add)
        .Method("Interpolate", &Interpolator<T>::Interpolate);
}

// Registers a concrete blend below its typed interface, which must match the blend's own value
// type. No constructor is registered; the script reads the static property `instance` instead, and
// each read gives the same shared object.
template <class Blend, class T>
void RegisterBlend(Module& module, const std::string& name) {
    RegisterClass<Blend, Interpolator<T>>(module, "keln.utils.tween.calc." + name).StaticProperty("instance", [] {
        return Blend::instance();
    });
}

// The typed interfaces come first, since the blends, the Euler interpolator and the path
// interpolator name them as their base.
void RegisterInterpolators(Module& module) {
    RegisterClass<IInterpolator>(module, "keln.utils.tween.calc.IInterpolator");
    RegisterInterpolator<int32_t>(module, "Int32");
    RegisterInterpolator<float>(module, "Single");
    RegisterInterpolator<Vector2>(module, "Vector2");
    RegisterInterpolator<Vector3>(module, "Vector3");
    RegisterInterpolator<Vector4>(module, "Vector4");
    RegisterInterpolator<Rect>(module, "Rect");
    RegisterInterpolator<Color>(module, "Color");
    // The suffix "Object" stands for `Value`, the type of tweens whose values belong to the
    // script. No ready-made blend is registered for it, so the interpolator must come from
    // elsewhere, for instance from a script table.
    RegisterInterpolator<Value>(module, "Object");
    // Lets a script table with the methods `Add` and `Interpolate` serve where an
    // `Interpolator<Value>` is expected, such as the `interpolator` field of "TweenLite_Object".
    // The other value types get no such adapter.
    RegisterTableAdapter<Interpolator<Value>, TableInterpolator>();
    RegisterBlend<IntInterpolator, int32_t>(module, "IntInterpolator");
    RegisterBlend<FloatInterpolator, float>(module, "FloatInterpolator");
    RegisterBlend<Vector2Interpolator, Vector2>(module, "Vector2Interpolator");
    RegisterBlend<Vector3Interpolator, Vector3>(module, "Vector3Interpolator");
    RegisterBlend<Vector4Interpolator, Vector4>(module, "Vector4Interpolator");
    RegisterBlend<RectInterpolator, Rect>(module, "RectInterpolator");
    RegisterBlend<ColorInterpolator, Color>(module, "ColorInterpolator");
    // Written out and not done through `RegisterBlend` because it adds the static `lerp`, with
    // which a script can turn a single angle: lerp(10, 350, 0.5) is 0. Its value type is
    // `Vector3`, so a `Vector3` tween accepts it, but only when it is assigned; the factory's
    // default for that type is the plain blend.
    RegisterClass<EulerInterpolator, Interpolator<Vector3>>(module, "keln.utils.tween.calc.EulerInterpolator")
        .StaticProperty("instance", [] { return EulerInterpolator::instance(); })
        .StaticMethod("lerp", &EulerInterpolator::lerp);
    // Unlike the blends this one has a constructor and no `instance`, because each path keeps its
    // own waypoints, shares and current index. The one-argument `Interpolate` is added beside the
    // inherited form with start and end values, which a path ignores anyway.
    RegisterClass<PathInterpolator, Interpolator<Vector3>>(module, "keln.utils.tween.calc.PathInterpolator")
        .Constructor<>()
        .Field("pathType", &PathInterpolator::pathType)
        .Property(
            "waypoints",
            [](const PathInterpolator& self) {
                // The script receives a copy of the list, or nothing when the path has none.
                // Editing that copy does not move the path; it has to be assigned back, which also
                // measures the path again.
                return self.waypoints() ? std::optional<std::vector<Vector3>>(*self.waypoints()) : std::nullopt;
            },
            [](PathInterpolator& self, std::optional<std::vector<Vector3>> points) {
                // Assigning nothing stores null, while an empty list is refused by `setWaypoints`
                // with an exception.
                self.setWaypoints(Shared(std::move(points)));
            })
        .Property("totalDistance", &PathInterpolator::totalDistance, &PathInterpolator::setTotalDistance)
        .Property("pathIndex", &PathInterpolator::pathIndex, &PathInterpolator::setPathIndex)
        .Property("start", &PathInterpolator::start)
        .Property("destiny", &PathInterpolator::destiny)
        .Method("Interpolate", [](PathInterpolator& self, float time) { return self.Interpolate(time); })
        .Method("Sample",
                [](const PathInterpolator& self, float t) {
                    // The two output parameters come back as a pair of results. On a path with
                    // shares 0.75 and 0.25, t = 0.8 returns 1 and 0.75. Without waypoints it
                    // returns 0 and 0 and does not throw.
                    int32_t idx = 0;
                    float w = 0;
                    self.Sample(t, idx, w);
                    return std::tuple(idx, w);
                })
        .Method("SamplePoint",
                [](const PathInterpolator& self, float t) {
                    // This has a name of its own because both C++ overloads take just `t` as
                    // input, so a script call could not tell them apart. In contrast to `Sample`,
                    // it throws when the path has no waypoints.
                    int32_t idx = 0;
                    Vector3 p;
                    self.Sample(t, idx, p);
                    return std::tuple(idx, p);
                })
        .StaticMethod("Range", &PathInterpolator::Range)
        .StaticMethod("calmullrom", &PathInterpolator::calmullrom);
    // The short form of `Get` throws for a type without a default; the long form with false gives
    // an empty value instead. Only lookup is offered: `Register` is not bound here, so scripts do
    // not change the defaults through this class.
    RegisterStatic(module, "keln.utils.tween.calc.InterpolatorFactory")
        .StaticMethod("Get", [](const Type* type) { return DefaultOf(type, true); })
        .StaticMethod("Get", [](const Type* type, bool throwOnNotFound) { return DefaultOf(type, throwOnNotFound); });
}

// Registers what the tween kinds have in common: the two interfaces, the shared base class and the
// manager.
void RegisterCore(Module& module) {
    RegisterClass<ITweenUpdatable>(module, "keln.utils.tween.ITweenUpdatable")
        .Method("Update", [](ITweenUpdatable& self) { self.Update(); });
    RegisterClass<IPoolableTween>(module, "keln.utils.tween.IPoolableTween")
        .Method("Release", &IPoolableTween::Release);
    using Core = TweenCore;
    // Fields are written directly, whereas the callback properties go through the matching setter:
    // assigning `tweenComplete` does the same as calling `OnComplete`. `easeType`, `endIsOffset`,
    // `state` and `elapsedTime` have a getter only, so scripts change the ease kind through
    // `SetEaseType` and the offset flag through `SetEndRelative`. Most methods return the tween
    // itself, so calls can be strung together; `Chain` passes on whatever the C++ method returns,
    // and `Reset` returns nothing. `SetCurve` stores a copy of the script's curve, and null when
    // none is given.
    RegisterClass<Core, ITweenUpdatable>(module, "keln.utils.tween.TweenCore")
        .Field("autoCleanUp", &Core::autoCleanUp)
        .Field("selfTick", &Core::selfTick)
        .Field("currentTime", &Core::currentTime)
        .Field("startTime", &Core::startTime)
        .Field("delay", &Core::delay)
        .Field("duration", &Core::duration)
        .Field("isTimeScaleIndependent", &Core::isTimeScaleIndependent)
        .Field("loopCount", &Core::loopCount)
        .Field("loopType", &Core::loopType)
        .Field("registered", &Core::registered, kTransient)
        .Property("tweenComplete", &Core::tweenComplete, [](Core& t, TweenCallback c) { t.OnComplete(std::move(c)); })
        .Property("tweenLoopComplete", &Core::tweenLoopComplete,
                  [](Core& t, TweenCallback c) { t.OnLoopComplete(std::move(c)); })
        .Property("tweenPaused", &Core::tweenPaused, [](Core& t, TweenCallback c) { t.OnPaused(std::move(c)); })
        .Property("tweenResumed", &Core::tweenResumed, [](Core& t, TweenCallback c) { t.OnResumed(std::move(c)); })
        .Property("tweenStarted", &Core::tweenStarted, [](Core& t, TweenCallback c) { t.OnStart(std::move(c)); })
        .Property("tweenStopped", &Core::tweenStopped, [](Core& t, TweenCallback c) { t.OnStop(std::move(c)); })
        .Property("easeType", &Core::easeType)
        .Property("endIsOffset", &Core::endIsOffset)
        .Property("state", &Core::state)
        .Property("elapsedTime", &Core::elapsedTime)
        .Method("SetIsTimeScaleIndependent", [](Core& t, bool v) { return Self(t.SetIsTimeScaleIndependent(v)); })
        .Method("Chain", [](Core& t, std::shared_ptr<Core> next) { return t.Chain(std::move(next)); })
        .Method("Chain", [](Core& t, std::shared_ptr<Core> next,
                            Delegate<void()> initFunc) { return t.Chain(std::move(next), std::move(initFunc)); })
        .Method("FastForward", [](Core& t) { return Self(t.FastForward()); })
        .Method("Play", [](Core& t) { return Self(t.Play()); })
        .Method("Pause", [](Core& t) { return Self(t.Pause()); })
        .Method("Resume", [](Core& t) { return Self(t.Resume()); })
        .Method("Rewind", [](Core& t) { return Self(t.Rewind()); })
        .Method("Stop", [](Core& t) { return Self(t.Stop()); })
        .Method("SetCurve", [](Core& t, std::optional<Curve> c) { return Self(t.SetCurve(Shared(std::move(c)))); })
        .Method("SetEaseType", [](Core& t, EaseType e) { return Self(t.SetEaseType(e)); })
        .Method("SetDelay", [](Core& t, float s) { return Self(t.SetDelay(s)); })
        .Method("SetLoopType", [](Core& t, TweenWrapMode m) { return Self(t.SetLoopType(m)); })
        .Method("SetLoopCount", [](Core& t, int32_t n) { return Self(t.SetLoopCount(n)); })
        .Method("SetDuration", [](Core& t, float s) { return Self(t.SetDuration(s)); })
        .Method("SetEndRelative", [](Core& t, bool v) { return Self(t.SetEndRelative(v)); })
        .Method("SetSelfTick", [](Core& t, bool v) { return Self(t.SetSelfTick(v)); })
        .Method("OnComplete", [](Core& t, TweenCallback c) { return Self(t.OnComplete(std::move(c))); })
        .Method("OnLoopComplete", [](Core& t, TweenCallback c) { return Self(t.OnLoopComplete(std::move(c))); })
        .Method("OnPaused", [](Core& t, TweenCallback c) { return Self(t.OnPaused(std::move(c))); })
        .Method("OnResumed", [](Core& t, TweenCallback c) { return Self(t.OnResumed(std::move(c))); })
        .Method("OnStart", [](Core& t, TweenCallback c) { return Self(t.OnStart(std::move(c))); })
        .Method("OnStop", [](Core& t, TweenCallback c) { return Self(t.OnStop(std::move(c))); })
        .Method("Reset", [](Core& t) { t.Reset(); })
        .Method("WaitForCompletion", &Core::WaitForCompletion)
        .Method("TriggerComplete", &Core::TriggerComplete)
        .Method("TriggerPaused", &Core::TriggerPaused)
        .Method("TriggerResumed", &Core::TriggerResumed)
        .Method("TriggerStarted", &Core::TriggerStarted)
        .Method("TriggerStopped", &Core::TriggerStopped);

    // `currentTime`, `delta` and `count` have no setter, so scripts can read the manager's clock
    // but move it only by calling `Tick`.
    RegisterStatic(module, "keln.utils.tween.TweenManager")
        .StaticMethod("Add", [](std::shared_ptr<ITweenUpdatable> tween) { TweenManager::Add(std::move(tween)); })
        .StaticMethod("Remove",
                      [](const std::shared_ptr<ITweenUpdatable>& tween) {
                          // The C++ method takes a reference, so null must be caught before the
                          // dereference; removing nothing does nothing.
                          if (tween) TweenManager::Remove(*tween);
                      })
        .StaticMethod("Tick", &TweenManager::Tick)
        .StaticProperty("currentTime", &TweenManager::currentTime)
        .StaticProperty("delta", &TweenManager::delta)
        .StaticProperty("count", &TweenManager::count);
}

// Registers the tween of one value type under a suffixed name, such as "TweenLite_Single" for
// float. The suffixes are the same as those of the interpolator interfaces, so "TweenLite_Vector3"
// takes an "Interpolator_Vector3".
template <class T>
void RegisterTweenLite(Module& module, const std::string& suffix) {
    using Tween = TweenLite<T>;
    // No constructor is registered, so scripts get such a tween from `Obtain` and can give it back
    // with `Release`. `SetDelay` is bound again although the base class has it, so that the call
    // goes to this class's own method and the second form can take the `assign` flag. The lambdas
    // around `Update`, `SetDelay` and `Obtain` choose between C++ overloads, which a bare member
    // pointer could not do without a cast. `currentValue` can be read but not set.
    RegisterClass<Tween, TweenCore, IPoolableTween>(module, "keln.utils.tween.TweenLite_" + suffix)
        .Field("assignStartValueBeforeDelay", &Tween::assignStartValueBeforeDelay)
        .Field("endValue", &Tween::endValue)
        .Field("startValue", &Tween::startValue)
        .Field("execute", &Tween::execute)
        .Field("interpolator", &Tween::interpolator)
        .Field("playDirection", &Tween::playDirection)
        .Field("tweenSyncEndValue", &Tween::tweenSyncEndValue)
        .Field("tweenSyncStartValue", &Tween::tweenSyncStartValue)
        .Property("currentValue", [](const Tween& t) { return t.currentValue(); })
        .Method("OnExecute", [](Tween& t, TweenAssignmentCallback<T> fn) { return Self(t.OnExecute(std::move(fn))); })
        .Method("OnSyncEndValue", [](Tween& t, TweenSycnCallback<T> fn) { return Self(t.OnSyncEndValue(fn)); })
        .Method("OnSyncStartValue", [](Tween& t, TweenSycnCallback<T> fn) { return Self(t.OnSyncStartValue(fn)); })
        .Method("SetAutoCleanUp", [](Tween& t, bool v) { return Self(t.SetAutoCleanUp(v)); })
        .Method("SetDelay", [](Tween& t, float s) { return Self(t.SetDelay(s)); })
        .Method("SetDelay", [](Tween& t, float s, bool assign) { return Self(t.SetDelay(s, assign)); })
        .Method("SetTimeScaleIndependent", [](Tween& t, bool v) { return Self(t.SetTimeScaleIndependent(v)); })
        .Method("SetStartValue", [](Tween& t, T v) { return Self(t.SetStartValue(std::move(v))); })
        .Method("SetEndValue", [](Tween& t, T v) { return Self(t.SetEndValue(std::move(v))); })
        .Method("SetInterpolator",
                [](Tween& t, std::shared_ptr<Interpolator<T>> i) { return Self(t.SetInterpolator(std::move(i))); })
        .Method("SetPlayDirection", [](Tween& t, TweenDirection d) { return Self(t.SetPlayDirection(d)); })
        .Method("Update", [](Tween& t, float delta, double now) { t.Update(delta, now); })
        .Method("Update", [](Tween& t, float delta) { t.Update(delta); })
        .Method("Seek", [](Tween& t, float at) { return Self(t.Seek(at)); })
        .Method("ReversePlayDirection", [](Tween& t) { return Self(t.ReversePlayDirection()); })
        .Method("Release", [](Tween& t) { t.Release(); })
        .StaticMethod("Obtain", [] { return Tween::Obtain(); })
        .StaticMethod("Obtain", [](bool clearup) { return Tween::Obtain(clearup); });
}

// Registers the remaining tween kinds, each on top of the base class from `RegisterCore`, and then
// the data object that describes a tween.
void RegisterKinds(Module& module) {
    // Scripts may construct a group as well as obtain one. The constructor goes through
    // `make_shared` because the setters return the group by way of `shared_from_this`, which needs
    // a shared owner. `children` has no setter; members are added with `ApendTween` and removed
    // with `CleanTweens`.
    RegisterClass<TweenGroup, TweenCore, IPoolableTween>(module, "keln.utils.tween.TweenGroup")
        .Constructor([] { return std::make_shared<TweenGroup>(); })
        .Field("mode", &TweenGroup::mode)
        .Property("children", [](const TweenGroup& g) { return g.children(); })
        .Method("ApendTween", [](TweenGroup& g, TweenGroup::Children tweens) { return Self(g.ApendTween(tweens)); })
        .Method("AppendDelay", [](TweenGroup& g, float s) { return Self(g.AppendDelay(s)); })
        .Method("CleanTweens", [](TweenGroup& g) { return Self(g.CleanTweens()); })
        .Method("SetMode", [](TweenGroup& g, TweenGroupMode m) { return Self(g.SetMode(m)); })
        .Method("SetAutoCleanup", [](TweenGroup& g, bool v) { return Self(g.SetAutoCleanup(v)); })
        .Method("SetLoopType", [](TweenGroup& g, TweenWrapMode m) { return Self(g.SetLoopType(m)); })
        .Method("DoCleanUp", &TweenGroup::DoCleanUp)
        .Method("Release", [](TweenGroup& g) { g.Release(); })
        .StaticMethod("Obtain", &TweenGroup::Obtain);
    // `interval` is readable only, and no constructor is bound, so a wait comes from `Obtain`.
    // Everything else a script can do with it, such as playing or chaining, is inherited from the
    // base class.
    RegisterClass<TweenWait, TweenCore, IPoolableTween>(module, "keln.utils.tween.TweenWait")
        .Property("interval", &TweenWait::interval)
        .Method("Release", [](TweenWait& w) { w.Release(); })
        .StaticMethod("Obtain", &TweenWait::Obtain);
    // The names "excute", "OnExcute" and "SetTimeScaleInependent" repeat the spelling of the C++
    // members, and differ from `execute` and `OnExecute` on `TweenLite`. A script cannot treat the
    // two kinds alike here.
    RegisterClass<TweenShake, TweenCore, IPoolableTween>(module, "keln.utils.tween.TweenShake")
        .Field("excute", &TweenShake::excute)
        .Field("magnitude", &TweenShake::magnitude)
        .Field("speed", &TweenShake::speed)
        .Field("startValue", &TweenShake::startValue)
        .Property("currentValue", &TweenShake::currentValue)
        .Method("SetAutoCleanup", [](TweenShake& s, bool v) { return Self(s.SetAutoCleanup(v)); })
        .Method("SetMagnitude", [](TweenShake& s, float v) { return Self(s.SetMagnitude(v)); })
        .Method("SetSpeed", [](TweenShake& s, float v) { return Self(s.SetSpeed(v)); })
        .Method("SetStartValue", [](TweenShake& s, Vector3 v) { return Self(s.SetStartValue(v)); })
        .Method("OnExcute", [](TweenShake& s, TweenAssignmentCallback<Vector3> fn) { return Self(s.OnExcute(fn)); })
        .Method("SetTimeScaleInependent", [](TweenShake& s, bool v) { return Self(s.SetTimeScaleInependent(v)); })
        .Method("Release", [](TweenShake& s) { s.Release(); })
        .StaticMethod("Obtain", [] { return TweenShake::Obtain(); })
        .StaticMethod("Obtain", [](Vector3 start, float magnitude, float duration, float speed, float delay,
                                   bool autoClean, TweenAssignmentCallback<Vector3> onExecute) {
            // Magnitude, duration, speed and delay are four floats in a row. Swapping two of them
            // still compiles and runs, so a change of order has to be made in this lambda and in
            // its call together.
            return TweenShake::Obtain(start, magnitude, duration, speed, delay, autoClean, std::move(onExecute));
        });

    // A plain description that scripts can construct and fill in field by field before calling
    // `GetTween`. `curve` is the exception among the members: C++ holds it as a shared pointer,
    // while the script sees an optional value. Reading it makes a copy, so a changed curve must be
    // assigned back, and assigning nothing clears it. It is also the one property here that is
    // registered with `kStored`.
    RegisterClass<TweenData>(module, "keln.utils.tween.TweenData")
        .Constructor<>()
        .Field("mode", &TweenData::mode)
        .Field("parameter", &TweenData::parameter)
        .Field("loopType", &TweenData::loopType)
        .Field("value", &TweenData::value)
        .Field("vector", &TweenData::vector)
        .Property(
            "curve", [](const TweenData& d) { return d.curve ? std::optional<Curve>(*d.curve) : std::nullopt; },
            [](TweenData& d, std::optional<Curve> c) { d.curve = Shared(std::move(c)); }, kStored)
        .Field("ease", &TweenData::ease)
        .Field("offset", &TweenData::offset)
        .Field("useLocal", &TweenData::useLocal)
        .Field("useShortestPath", &TweenData::useShortestPath)
        .Field("delay", &TweenData::delay)
        .Field("duration", &TweenData::duration)
        .Field("loop", &TweenData::loop)
        .Field("restoreAsComplete", &TweenData::restoreAsComplete)
        .Field("transform", &TweenData::transform)
        .Field("canvasGroup", &TweenData::canvasGroup)
        .Method("GetTween", &TweenData::GetTween)
        .Method("AddListener", &TweenData::AddListener)
        .Method("RemoveListener", &TweenData::RemoveListener)
        .Method("RemoveAllListeners", &TweenData::RemoveAllListeners);
}

// C++ default arguments are not part of a function's type, so they are lost when a function is
// bound by address. Each supported number of arguments therefore gets its own lambda, and the C++
// call inside it fills in the defaults. A helper that gains another optional parameter needs one
// more overload here before scripts can pass it.
void RegisterExtensions(Module& module) {
    using Path = std::vector<Vector3>;
    namespace T = TweenTransformExtentions;
    // In the rotation helpers the flags are positional: a script that wants to give the last one
    // must give the one before it too. Paths arrive as plain lists, so they may be empty but not
    // absent.
    RegisterStatic(module, "keln.utils.tween.extension.TweenTransformExtentions")
        .StaticMethod("ShakePosition", [](Ref<Transform> t) { return T::ShakePosition(t); })
        .StaticMethod("ShakePosition", [](Ref<Transform> t, bool local) { return T::ShakePosition(t, local); })
        .StaticMethod("TweenPosition", [](Ref<Transform> t, bool local) { return T::TweenPosition(t, local); })
        .StaticMethod("TweenMoveFrom", [](Ref<Transform> t, Vector3 p) { return T::TweenMoveFrom(t, p); })
        .StaticMethod("TweenMoveFrom", [](Ref<Transform> t, Vector3 p, bool l) { return T::TweenMoveFrom(t, p, l); })
        .StaticMethod("TweenMoveTo", [](Ref<Transform> t, Vector3 p) { return T::TweenMoveTo(t, p); })
        .StaticMethod("TweenMoveTo", [](Ref<Transform> t, Vector3 p, bool l) { return T::TweenMoveTo(t, p, l); })
        .StaticMethod("TweenRotation", [](Ref<Transform> t) { return T::TweenRotation(t); })
        .StaticMethod("TweenRotation", [](Ref<Transform> t, bool s) { return T::TweenRotation(t, s); })
        .StaticMethod("TweenRotation", [](Ref<Transform> t, bool s, bool l) { return T::TweenRotation(t, s, l); })
        .StaticMethod("TweenRotateFrom", [](Ref<Transform> t, Vector3 r) { return T::TweenRotateFrom(t, r); })
        .StaticMethod("TweenRotateFrom",
                      [](Ref<Transform> t, Vector3 r, bool s) { return T::TweenRotateFrom(t, r, s); })
        .StaticMethod("TweenRotateFrom",
                      [](Ref<Transform> t, Vector3 r, bool s, bool l) { return T::TweenRotateFrom(t, r, s, l); })
        .StaticMethod("TweenRotateTo", [](Ref<Transform> t, Vector3 r) { return T::TweenRotateTo(t, r); })
        .StaticMethod("TweenRotateTo", [](Ref<Transform> t, Vector3 r, bool s) { return T::TweenRotateTo(t, r, s); })
        .StaticMethod("TweenRotateTo",
                      [](Ref<Transform> t, Vector3 r, bool s, bool l) { return T::TweenRotateTo(t, r, s, l); })
        .StaticMethod("TweenScale", [](Ref<Transform> t) { return T::TweenScale(t); })
        .StaticMethod("TweenScaleFrom", [](Ref<Transform> t, Vector3 s) { return T::TweenScaleFrom(t, s); })
        .StaticMethod("TweenScaleTo", [](Ref<Transform> t, Vector3 s) { return T::TweenScaleTo(t, s); })
        .StaticMethod("TweenPath", [](Ref<Transform> t, Path p) { return T::TweenPath(t, Shared(std::move(p))); })
        .StaticMethod("TweenPath",
                      [](Ref<Transform> t, Path p, EasePathType k) { return T::TweenPath(t, Shared(std::move(p)), k); })
        .StaticMethod("TweenPath", [](Ref<Transform> t, Path p, EasePathType k, bool r) {
            // `Shared` moves the list into a new shared vector that belongs to this tween's path;
            // a second tween made from the same script list gets a vector of its own.
            return T::TweenPath(t, Shared(std::move(p)), k, r);
        });

    namespace R = TweenRectTransformExtentions;
    // Positions of a `RectTransform` are two-dimensional here, yet its paths take the same
    // three-dimensional waypoints as the other targets. Rotation and scale helpers are not bound
    // for this target; those of `Transform` and `Component` cover them.
    RegisterStatic(module, "keln.utils.tween.extension.TweenRectTransformExtentions")
        .StaticMethod("ShakePosition", [](Ref<RectTransform> t) { return R::ShakePosition(t); })
        .StaticMethod("TweenPosition", [](Ref<RectTransform> t) { return R::TweenPosition(t); })
        .StaticMethod("TweenMoveFrom", [](Ref<RectTransform> t, Vector2 p) { return R::TweenMoveFrom(t, p); })
        .StaticMethod("TweenMoveTo", [](Ref<RectTransform> t, Vector2 p) { return R::TweenMoveTo(t, p); })
        .StaticMethod("TweenPath", [](Ref<RectTransform> t, Path p) { return R::TweenPath(t, Shared(std::move(p))); })
        .StaticMethod("TweenPath", [](Ref<RectTransform> t, Path p,
                                      EasePathType k) { return R::TweenPath(t, Shared(std::move(p)), k); })
        .StaticMethod("TweenPath", [](Ref<RectTransform> t, Path p, EasePathType k, bool r) {
            return R::TweenPath(t, Shared(std::move(p)), k, r);
        });

    namespace C = TweenComponentExtensions;
    // Offers the transform helpers on any component, plus alpha and colour. Two differences matter
    // to a script that moves from one class to the other: `TweenPosition` can be called here
    // without the `local` flag, which the `Transform` version requires, and the scale helpers are
    // called "TweencaleFrom" and "TweencaleTo", after the C++ functions.
    RegisterStatic(module, "keln.utils.tween.extension.TweenComponentExtensions")
        .StaticMethod("ShakePosition", [](Ref<Component> c) { return C::ShakePosition(c); })
        .StaticMethod("ShakePosition", [](Ref<Component> c, bool local) { return C::ShakePosition(c, local); })
        .StaticMethod("TweenPosition", [](Ref<Component> c) { return C::TweenPosition(c); })
        .StaticMethod("TweenPosition", [](Ref<Component> c, bool local) { return C::TweenPosition(c, local); })
        .StaticMethod("TweenMoveFrom", [](Ref<Component> c, Vector3 p) { return C::TweenMoveFrom(c, p); })
        .StaticMethod("TweenMoveFrom", [](Ref<Component> c, Vector3 p, bool l) { return C::TweenMoveFrom(c, p, l); })
        .StaticMethod("TweenMoveTo", [](Ref<Component> c, Vector3 p) { return C::TweenMoveTo(c, p); })
        .StaticMethod("TweenMoveTo", [](Ref<Component> c, Vector3 p, bool l) { return C::TweenMoveTo(c, p, l); })
        .StaticMethod("TweenRotation", [](Ref<Component> c) { return C::TweenRotation(c); })
        .StaticMethod("TweenRotation", [](Ref<Component> c, bool s) { return C::TweenRotation(c, s); })
        .StaticMethod("TweenRotation", [](Ref<Component> c, bool s, bool l) { return C::TweenRotation(c, s, l); })
        .StaticMethod("TweenRotateFrom", [](Ref<Component> c, Vector3 r) { return C::TweenRotateFrom(c, r); })
        .StaticMethod("TweenRotateFrom",
                      [](Ref<Component> c, Vector3 r, bool s) { return C::TweenRotateFrom(c, r, s); })
        .StaticMethod("TweenRotateFrom",
                      [](Ref<Component> c, Vector3 r, bool s, bool l) { return C::TweenRotateFrom(c, r, s, l); })
        .StaticMethod("TweenRotateTo", [](Ref<Component> c, Vector3 r) { return C::TweenRotateTo(c, r); })
        .StaticMethod("TweenRotateTo", [](Ref<Component> c, Vector3 r, bool s) { return C::TweenRotateTo(c, r, s); })
        .StaticMethod("TweenRotateTo",
                      [](Ref<Component> c, Vector3 r, bool s, bool l) { return C::TweenRotateTo(c, r, s, l); })
        .StaticMethod("TweenScale", [](Ref<Component> c) { return C::TweenScale(c); })
        .StaticMethod("TweencaleFrom", [](Ref<Component> c, Vector3 s) { return C::TweencaleFrom(c, s); })
        .StaticMethod("TweencaleTo", [](Ref<Component> c, Vector3 s) { return C::TweencaleTo(c, s); })
        .StaticMethod("TweenPath", [](Ref<Component> c, Path p) { return C::TweenPath(c, Shared(std::move(p))); })
        .StaticMethod("TweenPath",
                      [](Ref<Component> c, Path p, EasePathType k) { return C::TweenPath(c, Shared(std::move(p)), k); })
        .StaticMethod("TweenPath", [](Ref<Component> c, Path p, EasePathType k,
                                      bool r) { return C::TweenPath(c, Shared(std::move(p)), k, r); })
        .StaticMethod("TweenAlpha", [](Ref<Component> c) { return C::TweenAlpha(c); })
        .StaticMethod("TweenColor", [](Ref<Component> c) { return C::TweenColor(c); });

    // A material has no position, so only alpha and colour are offered, under the same names as
    // for components.
    RegisterStatic(module, "keln.utils.tween.extension.TweenMaterialExtensions")
        .StaticMethod("TweenAlpha", [](Ref<Material> m) { return TweenMaterialExtensions::TweenAlpha(m); })
        .StaticMethod("TweenColor", [](Ref<Material> m) { return TweenMaterialExtensions::TweenColor(m); });
}

}  // namespace

// The single entry point of this code: the functions above have internal linkage and are reached
// only through it.
void RegisterTweenTypes(Module& module) {
    RegisterEnums(module);
    RegisterEasing(module);
    RegisterInterpolators(module);
    // Must stay ahead of the tween kinds below, which name `TweenCore` and `IPoolableTween` as
    // their bases.
    RegisterCore(module);
    // Tweens exist for scripts in these five value types only. Int32, Vector4 and Rect have a
    // registered interpolator but no tween class here, so supporting one of them takes another
    // line like this.
    RegisterTweenLite<float>(module, "Single");
    RegisterTweenLite<Vector2>(module, "Vector2");
    RegisterTweenLite<Vector3>(module, "Vector3");
    RegisterTweenLite<Color>(module, "Color");
    // A tween of script values has no built-in default interpolator, so a script normally sets
    // one, which may be a table.
    RegisterTweenLite<Value>(module, "Object");
    RegisterKinds(module);
    RegisterExtensions(module);
}

}  // namespace keln
