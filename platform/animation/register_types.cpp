/*
 * Publishes the clip, animator and particle types to a reflection module under names that start
 * with "platform.", and ties two asset file extensions to the functions that build their objects.
 * RegisterAnimationTypes is the way in: it runs the three registration groups on one module and
 * then registers the asset kinds. Each table pairs a string with an enumerator, a member pointer
 * or a lambda, so the strings stay the same when a C++ member is renamed, unless they are edited
 * too. The builders run later, once for an asset: they check the keys of the decoded JSON and fill
 * a newly created object from it.
 */
#include "platform/register_types.h"

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/animation/particle_system.h"
#include "platform/content/asset_kind.h"
#include "platform/reflect/registration.h"

namespace platform {
namespace {

// Goes from the enums and the curve record to the clip, then to the playing state and the
// component that owns the playback calls. Nothing is returned; the whole effect is on `module`.
void RegisterClips(Module& module) {
    RegisterEnum<AnimationWrapMode>(module, "platform.AnimationWrapMode",
                                    {{"Default", AnimationWrapMode::Default},
                                     {"Once", AnimationWrapMode::Once},
                                     {"Loop", AnimationWrapMode::Loop},
                                     {"PingPong", AnimationWrapMode::PingPong},
                                     {"ClampForever", AnimationWrapMode::ClampForever}});
    // The rows pair names and values by hand. A new enumerator has no name here until it gets a
    // row, and a row with the wrong enumerator still compiles. Rotation appears in two forms, as
    // three Euler channels and as four components.
    RegisterEnum<TransformChannel>(module, "platform.TransformChannel",
                                   {{"PositionX", TransformChannel::PositionX},
                                    {"PositionY", TransformChannel::PositionY},
                                    {"PositionZ", TransformChannel::PositionZ},
                                    {"EulerX", TransformChannel::EulerX},
                                    {"EulerY", TransformChannel::EulerY},
                                    {"EulerZ", TransformChannel::EulerZ},
                                    {"RotationX", TransformChannel::RotationX},
                                    {"RotationY", TransformChannel::RotationY},
                                    {"RotationZ", TransformChannel::RotationZ},
                                    {"RotationW", TransformChannel::RotationW},
                                    {"ScaleX", TransformChannel::ScaleX},
                                    {"ScaleY", TransformChannel::ScaleY},
                                    {"ScaleZ", TransformChannel::ScaleZ}});
    // StopSameLayer is also what both `Play` lambdas of Animation below fall back to when no mode
    // is given.
    RegisterEnum<PlayMode>(module, "platform.PlayMode",
                           {{"StopSameLayer", PlayMode::StopSameLayer}, {"StopAll", PlayMode::StopAll}});
    // The fields are plain member pointers, so writing one runs no code of ClipCurve that could
    // check the path, channel or member against each other.
    RegisterClass<ClipCurve>(module, "platform.ClipCurve")
        .Constructor<>()
        .Field("path", &ClipCurve::path)
        .Field("channel", &ClipCurve::channel)
        .Field("curve", &ClipCurve::curve)
        .Field("type", &ClipCurve::type)
        .Field("member", &ClipCurve::member);
    // `curves` is a property with a setter, so an assignment goes through setCurves and not
    // straight into a member; `length` has a getter alone and cannot be assigned. SetCurve is
    // overloaded, which makes its bare address ambiguous, and each static_cast picks one overload.
    // The two share a registered name and differ in argument count: three with a string_view in
    // second place, four with three strings before the curve.
    RegisterClass<AnimationClip, DataObject>(module, "platform.AnimationClip")
        .Constructor<>()
        .Field("frameRate", &AnimationClip::frameRate)
        .Field("wrapMode", &AnimationClip::wrapMode)
        .Field("legacy", &AnimationClip::legacy)
        .Property("curves", &AnimationClip::curves, &AnimationClip::setCurves, kStored)
        .Property("length", &AnimationClip::length)
        .Method("SetCurve",
                static_cast<void (AnimationClip::*)(std::string, std::string_view, Curve)>(&AnimationClip::SetCurve))
        .Method("SetCurve", static_cast<void (AnimationClip::*)(std::string, std::string, std::string, Curve)>(
                                &AnimationClip::SetCurve))
        .Method("ClearCurves", &AnimationClip::ClearCurves)
        .Method("SampleAnimation", &AnimationClip::SampleAnimation);
    // No constructor is registered, unlike for ClipCurve and AnimationClip, so this table offers
    // no way to create a state. `normalizedTime` can be assigned through its setter, while
    // `length` can only be read.
    RegisterClass<AnimationState>(module, "platform.AnimationState")
        .Field("name", &AnimationState::name)
        .Field("clip", &AnimationState::clip)
        .Field("time", &AnimationState::time)
        .Field("speed", &AnimationState::speed)
        .Field("wrapMode", &AnimationState::wrapMode)
        .Field("enabled", &AnimationState::enabled)
        .Field("weight", &AnimationState::weight)
        .Field("layer", &AnimationState::layer)
        .Property("length", &AnimationState::length)
        .Property("normalizedTime", &AnimationState::normalizedTime, &AnimationState::setNormalizedTime);
    using Name = std::string_view;
    // Overloaded methods are wrapped in lambdas, whose parameter types select the overload. The
    // lambdas also supply defaults, because a member function pointer does not carry default
    // arguments: the optional mode stands for an argument that may be left out. Methods with a
    // single form, such as AddClip and Sample, are registered by address. `isPlaying` and `states`
    // have no setter, so playback is changed by calling methods and not by assigning to them.
    RegisterClass<Animation, Behaviour>(module, "platform.Animation")
        .Field("clip", &Animation::clip)
        .Field("clips", &Animation::clips)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Property("wrapMode", &Animation::wrapMode, &Animation::setWrapMode, kStored)
        .Property("isPlaying", &Animation::isPlaying)
        .Property("states", &Animation::states)
        .Method("AddClip", &Animation::AddClip)
        .Method("RemoveClip", [](Animation& self, Ref<AnimationClip> clip) { self.RemoveClip(clip); })
        .Method("RemoveClip", [](Animation& self, Name name) { self.RemoveClip(name); })
        .Method("GetClipCount", &Animation::GetClipCount)
        .Method("GetState", &Animation::GetState)
        .Method("Play", [](Animation& self,
                           std::optional<PlayMode> mode) { return self.Play(mode.value_or(PlayMode::StopSameLayer)); })
        .Method("Play",
                [](Animation& self, Name name, std::optional<PlayMode> mode) {
                    // With the name "walk" and no mode this calls Play("walk",
                    // PlayMode::StopSameLayer); a given StopAll is passed on as it is. Both forms
                    // of Play hand back the result, whereas the lambdas for RemoveClip, Stop and
                    // Rewind return nothing.
                    return self.Play(name, mode.value_or(PlayMode::StopSameLayer));
                })
        .Method("Stop", [](Animation& self) { self.Stop(); })
        .Method("Stop", [](Animation& self, Name name) { self.Stop(name); })
        .Method("Rewind", [](Animation& self) { self.Rewind(); })
        .Method("Rewind", [](Animation& self, Name name) { self.Rewind(name); })
        .Method("Sample", &Animation::Sample)
        .Method("IsPlaying", &Animation::IsPlaying);
}

// Registers the parts of a controller from the inside out, from parameters, conditions and
// transitions to states, layers and the controller itself. The run-time side follows, with the
// state info and the Animator component.
void RegisterAnimator(Module& module) {
    RegisterEnum<AnimatorParameterType>(module, "platform.AnimatorParameterType",
                                        {{"Float", AnimatorParameterType::Float},
                                         {"Int", AnimatorParameterType::Int},
                                         {"Bool", AnimatorParameterType::Bool},
                                         {"Trigger", AnimatorParameterType::Trigger}});
    // These names are the ones registered for the `ConditionMode` values. Renaming a string here
    // changes what reflected data has to spell, even though no C++ code stops compiling.
    RegisterEnum<ConditionMode>(module, "platform.ConditionMode",
                                {{"If", ConditionMode::If},
                                 {"IfNot", ConditionMode::IfNot},
                                 {"Greater", ConditionMode::Greater},
                                 {"Less", ConditionMode::Less},
                                 {"Equals", ConditionMode::Equals},
                                 {"NotEqual", ConditionMode::NotEqual}});
    // All three defaults are registered whatever the `type` is, so a Bool parameter still shows a
    // `defaultFloat` and a `defaultInt`. `nameHash` has no setter: it is read through a function
    // and cannot be assigned apart from the name.
    RegisterClass<AnimatorParameter>(module, "platform.AnimatorParameter")
        .Constructor<>()
        .Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat)
        .Field("defaultInt", &AnimatorParameter::defaultInt)
        .Field("defaultBool", &AnimatorParameter::defaultBool)
        .Property("nameHash", &AnimatorParameter::nameHash);
    RegisterClass<AnimatorCondition>(module, "platform.AnimatorCondition")
        .Constructor<>()
        .Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
    // Both ends of the transition and its conditions are open to direct assignment. Nothing in
    // this table ties `exitTime` to `hasExitTime`, so either can be written without the other.
    RegisterClass<AnimatorTransition>(module, "platform.AnimatorTransition")
        .Constructor<>()
        .Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("duration", &AnimatorTransition::duration)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("conditions", &AnimatorTransition::conditions);
    // As with AnimatorParameter, the hash is a getter without a setter, while the name beside it
    // is an ordinary field.
    RegisterClass<AnimatorState>(module, "platform.AnimatorState")
        .Constructor<>()
        .Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("loop", &AnimatorState::loop)
        .Property("nameHash", &AnimatorState::nameHash);
    RegisterClass<AnimatorLayer>(module, "platform.AnimatorLayer")
        .Constructor<>()
        .Field("name", &AnimatorLayer::name)
        .Field("defaultState", &AnimatorLayer::defaultState)
        .Field("states", &AnimatorLayer::states)
        .Field("transitions", &AnimatorLayer::transitions);
    // `parameters` and `layers` are plain fields, so assigning them does not run Check. Check is
    // registered as a method of its own for that reason's sake: a caller that edits a controller
    // through reflection has to call it separately, as BuildController does after filling one.
    RegisterClass<AnimatorController, DataObject>(module, "platform.AnimatorController")
        .Constructor<>()
        .Field("parameters", &AnimatorController::parameters)
        .Field("layers", &AnimatorController::layers)
        .Method("Check", &AnimatorController::Check);
    // Here `nameHash` is a stored field, unlike in AnimatorState, where a getter supplies it.
    // There is no registered constructor, so the table describes objects that are obtained
    // elsewhere.
    RegisterClass<AnimatorStateInfo>(module, "platform.AnimatorStateInfo")
        .Field("nameHash", &AnimatorStateInfo::nameHash)
        .Field("normalizedTime", &AnimatorStateInfo::normalizedTime)
        .Field("length", &AnimatorStateInfo::length)
        .Field("speed", &AnimatorStateInfo::speed)
        .Field("loop", &AnimatorStateInfo::loop)
        .Method("IsName", &AnimatorStateInfo::IsName);
    using Name = std::string_view;
    using Layer = std::optional<int32_t>;
    using Time = std::optional<float>;
    // The parameter accessors come in pairs under one name, one taking an int32_t id and one
    // taking a string. Keep both halves in step when adding an accessor. The getters take a const
    // Animator, the setters and triggers a mutable one. In both forms of Play a missing layer
    // becomes -1 while a given layer 2 stays 2; the time is handed on still optional, so
    // Animator::Play itself sees whether it was given. StringToHash needs no instance and is
    // therefore registered with StaticMethod.
    RegisterClass<Animator, Behaviour>(module, "platform.Animator")
        .Field("runtimeAnimatorController", &Animator::runtimeAnimatorController)
        .Field("speed", &Animator::speed)
        .Property("parameters", &Animator::parameters)
        .Property("parameterCount", &Animator::parameterCount)
        .Property("layerCount", &Animator::layerCount)
        .Method("SetFloat", [](Animator& self, int32_t id, float value) { self.SetFloat(id, value); })
        .Method("SetFloat", [](Animator& self, Name name, float value) { self.SetFloat(name, value); })
        .Method("GetFloat", [](const Animator& self, int32_t id) { return self.GetFloat(id); })
        .Method("GetFloat", [](const Animator& self, Name name) { return self.GetFloat(name); })
        .Method("SetInteger", [](Animator& self, int32_t id, int32_t value) { self.SetInteger(id, value); })
        .Method("SetInteger", [](Animator& self, Name name, int32_t value) { self.SetInteger(name, value); })
        .Method("GetInteger", [](const Animator& self, int32_t id) { return self.GetInteger(id); })
        .Method("GetInteger", [](const Animator& self, Name name) { return self.GetInteger(name); })
        .Method("SetBool", [](Animator& self, int32_t id, bool value) { self.SetBool(id, value); })
        .Method("SetBool", [](Animator& self, Name name, bool value) { self.SetBool(name, value); })
        .Method("GetBool", [](const Animator& self, int32_t id) { return self.GetBool(id); })
        .Method("GetBool", [](const Animator& self, Name name) { return self.GetBool(name); })
        .Method("SetTrigger", [](Animator& self, int32_t id) { self.SetTrigger(id); })
        .Method("SetTrigger", [](Animator& self, Name name) { self.SetTrigger(name); })
        .Method("ResetTrigger", [](Animator& self, int32_t id) { self.ResetTrigger(id); })
        .Method("ResetTrigger", [](Animator& self, Name name) { self.ResetTrigger(name); })
        .Method("Play",
                [](Animator& self, int32_t hash, Layer layer, Time time) { self.Play(hash, layer.value_or(-1), time); })
        .Method("Play",
                [](Animator& self, Name state, Layer layer, Time time) { self.Play(state, layer.value_or(-1), time); })
        .Method("HasState", &Animator::HasState)
        .Method("IsInTransition", &Animator::IsInTransition)
        .Method("GetCurrentAnimatorStateInfo", &Animator::GetCurrentAnimatorStateInfo)
        .Method("GetNextAnimatorStateInfo", &Animator::GetNextAnimatorStateInfo)
        .Method("Rebind", &Animator::Rebind)
        .StaticMethod("StringToHash", &Animator::StringToHash);
}

// Registers the enums first, then the curve type and the modules, and last the particle, the
// system that holds the modules as fields, and its renderer.
void RegisterParticles(Module& module) {
    RegisterEnum<CurveMode>(module, "platform.CurveMode",
                            {{"Constant", CurveMode::Constant},
                             {"Curve", CurveMode::Curve},
                             {"TwoCurves", CurveMode::TwoCurves},
                             {"TwoConstants", CurveMode::TwoConstants}});
    RegisterEnum<SimulationSpace>(module, "platform.SimulationSpace",
                                  {{"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}});
    RegisterEnum<ScalingMode>(
        module, "platform.ScalingMode",
        {{"Hierarchy", ScalingMode::Hierarchy}, {"Local", ScalingMode::Local}, {"Shape", ScalingMode::Shape}});
    RegisterEnum<ShapeType>(module, "platform.ShapeType",
                            {{"Point", ShapeType::Point},
                             {"Sphere", ShapeType::Sphere},
                             {"Circle", ShapeType::Circle},
                             {"Cone", ShapeType::Cone}});
    RegisterEnum<SheetAnimation>(
        module, "platform.SheetAnimation",
        {{"WholeSheet", SheetAnimation::WholeSheet}, {"SingleRow", SheetAnimation::SingleRow}});
    // The constants, the curves and the multiplier are all registered side by side, whichever
    // `mode` is set. Changing the mode through its field leaves the other values as they were.
    RegisterClass<MinMaxCurve>(module, "platform.MinMaxCurve")
        .Constructor<>()
        .Field("mode", &MinMaxCurve::mode)
        .Field("constant", &MinMaxCurve::constant)
        .Field("constantMin", &MinMaxCurve::constantMin)
        .Field("constantMax", &MinMaxCurve::constantMax)
        .Field("curve", &MinMaxCurve::curve)
        .Field("curveMin", &MinMaxCurve::curveMin)
        .Field("curveMultiplier", &MinMaxCurve::curveMultiplier)
        .Method("Evaluate", [](const MinMaxCurve& self, float time, std::optional<float> between) {
            // A call that gives only a time of 0.5 becomes Evaluate(0.5, 0). The literal 0 is
            // converted to float by value_or, and a given value goes through without a range check
            // here.
            return self.Evaluate(time, between.value_or(0));
        });
    // The fields bind straight to the struct, so values such as `duration` and `maxParticles` are
    // not checked on assignment. `startSize3D` is registered next to the single size and the three
    // sizes by axis, and setting one of them does not update the others.
    RegisterClass<MainModule>(module, "platform.MainModule")
        .Constructor<>()
        .Field("duration", &MainModule::duration)
        .Field("loop", &MainModule::loop)
        .Field("startLifetime", &MainModule::startLifetime)
        .Field("startSpeed", &MainModule::startSpeed)
        .Field("startSize", &MainModule::startSize)
        .Field("startSize3D", &MainModule::startSize3D)
        .Field("startSizeX", &MainModule::startSizeX)
        .Field("startSizeY", &MainModule::startSizeY)
        .Field("startSizeZ", &MainModule::startSizeZ)
        .Field("startRotation", &MainModule::startRotation)
        .Field("startColor", &MainModule::startColor)
        .Field("gravityModifier", &MainModule::gravityModifier)
        .Field("simulationSpace", &MainModule::simulationSpace)
        .Field("scalingMode", &MainModule::scalingMode)
        .Field("simulationSpeed", &MainModule::simulationSpeed)
        .Field("maxParticles", &MainModule::maxParticles)
        .Field("playOnAwake", &MainModule::playOnAwake);
    RegisterClass<ParticleBurst>(module, "platform.ParticleBurst")
        .Constructor<>()
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count);
    // The emission, shape, colour, size and texture sheet modules each have an `enabled` field,
    // which MainModule and ParticleBurst do not.
    RegisterClass<EmissionModule>(module, "platform.EmissionModule")
        .Constructor<>()
        .Field("enabled", &EmissionModule::enabled)
        .Field("rateOverTime", &EmissionModule::rateOverTime)
        .Field("bursts", &EmissionModule::bursts);
    RegisterClass<ShapeModule>(module, "platform.ShapeModule")
        .Constructor<>()
        .Field("enabled", &ShapeModule::enabled)
        .Field("shapeType", &ShapeModule::shapeType)
        .Field("radius", &ShapeModule::radius)
        .Field("angle", &ShapeModule::angle);
    RegisterClass<ColorOverLifetimeModule>(module, "platform.ColorOverLifetimeModule")
        .Constructor<>()
        .Field("enabled", &ColorOverLifetimeModule::enabled)
        .Field("from", &ColorOverLifetimeModule::from)
        .Field("to", &ColorOverLifetimeModule::to);
    RegisterClass<SizeOverLifetimeModule>(module, "platform.SizeOverLifetimeModule")
        .Constructor<>()
        .Field("enabled", &SizeOverLifetimeModule::enabled)
        .Field("size", &SizeOverLifetimeModule::size);
    // The tile counts, `cycleCount` and `rowIndex` are independent fields, so no order of
    // assignment is required, and no row is compared with the number of tiles at this point.
    RegisterClass<TextureSheetAnimationModule>(module, "platform.TextureSheetAnimationModule")
        .Constructor<>()
        .Field("enabled", &TextureSheetAnimationModule::enabled)
        .Field("numTilesX", &TextureSheetAnimationModule::numTilesX)
        .Field("numTilesY", &TextureSheetAnimationModule::numTilesY)
        .Field("animation", &TextureSheetAnimationModule::animation)
        .Field("frameOverTime", &TextureSheetAnimationModule::frameOverTime)
        .Field("cycleCount", &TextureSheetAnimationModule::cycleCount)
        .Field("rowIndex", &TextureSheetAnimationModule::rowIndex);
    // `startSize3D` is the writable size and `startSize` is only a getter, so reflected code that
    // resizes a particle has to write the three-dimensional value. The current sizes and colour
    // are methods and not properties, because they are registered as calls.
    RegisterClass<Particle>(module, "platform.Particle")
        .Constructor<>()
        .Field("position", &Particle::position)
        .Field("velocity", &Particle::velocity)
        .Field("rotation", &Particle::rotation)
        .Field("startLifetime", &Particle::startLifetime)
        .Field("remainingLifetime", &Particle::remainingLifetime)
        .Field("startSize3D", &Particle::startSize3D)
        .Field("startColor", &Particle::startColor)
        .Field("randomSeed", &Particle::randomSeed)
        .Property("startSize", &Particle::startSize)
        .Method("GetCurrentSize", &Particle::GetCurrentSize)
        .Method("GetCurrentSize3D", &Particle::GetCurrentSize3D)
        .Method("GetCurrentColor", &Particle::GetCurrentColor);
    using Flag = std::optional<bool>;
    // `Flag` lets a caller leave out a bool and still tells that apart from false. Left out,
    // `children` becomes true in every lambda that takes it, and `clear` becomes false, so a bare
    // Stop() calls Stop(true, false). The playing, paused, stopped and emitting states have no
    // setters; they are changed through the methods.
    RegisterClass<ParticleSystem, Behaviour>(module, "platform.ParticleSystem")
        .Field("main", &ParticleSystem::main)
        .Field("emission", &ParticleSystem::emission)
        .Field("shape", &ParticleSystem::shape)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("textureSheetAnimation", &ParticleSystem::textureSheetAnimation)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Field("useAutoRandomSeed", &ParticleSystem::useAutoRandomSeed)
        .Property("isPlaying", &ParticleSystem::isPlaying)
        .Property("isPaused", &ParticleSystem::isPaused)
        .Property("isStopped", &ParticleSystem::isStopped)
        .Property("isEmitting", &ParticleSystem::isEmitting)
        .Property("time", &ParticleSystem::time)
        .Property("particleCount", &ParticleSystem::particleCount)
        .Property("particles", &ParticleSystem::particles)
        .Method("Play", [](ParticleSystem& self, Flag children) { self.Play(children.value_or(true)); })
        .Method("Stop", [](ParticleSystem& self, Flag children,
                           Flag clear) { self.Stop(children.value_or(true), clear.value_or(false)); })
        .Method("Pause", [](ParticleSystem& self, Flag children) { self.Pause(children.value_or(true)); })
        .Method("Clear", [](ParticleSystem& self, Flag children) { self.Clear(children.value_or(true)); })
        .Method("Simulate",
                [](ParticleSystem& self, float seconds, Flag children, Flag restart, Flag fixed) {
                    // Simulate(2) with nothing else becomes Simulate(2, true, true, true). A
                    // caller that advances in several steps and wants to go on from the last one
                    // must therefore pass false for `restart` explicitly.
                    self.Simulate(seconds, children.value_or(true), restart.value_or(true), fixed.value_or(true));
                })
        .Method("Emit", &ParticleSystem::Emit);
    // Adds no members of its own; the registration supplies the name and the link to the Renderer
    // base.
    RegisterClass<ParticleSystemRenderer, Renderer>(module, "platform.ParticleSystemRenderer");
}

// The accepted keys are spelled like the members registered for AnimationClip. A new member that
// the asset may set needs its name both there and in this list. `length` is absent, having no
// setter.
void BuildClip(AssetEntry& entry, Json json) {
    AllowOnlyKeys(json, {"frameRate", "wrapMode", "legacy", "curves"});
    // The inner call runs first, so the clip is already added to the entry when its fields are
    // filled. Unlike a controller, it is filled at once.
    entry.Fill(entry.Add(Create<AnimationClip>()), json);
}

// Adds the controller at once but puts off its contents. The deferred lambda holds `controller`
// and `json` by value, since both locals are gone when it runs, and `entry` by reference, so the
// entry must stay alive and in place until then.
void BuildController(AssetEntry& entry, Json json) {
    AllowOnlyKeys(json, {"parameters", "layers"});
    const Ref<AnimatorController> controller = entry.Add(Create<AnimatorController>());
    // Its states name clips, which may come later in the bundle.
    entry.Later([&entry, controller, json] {
        // The order matters: Check looks at the controller as it stands, so before the fill it
        // would see only a default-constructed one.
        entry.Fill(controller, json);
        controller->Check();
    });
}

}  // namespace

// Takes the module that receives the types; the asset kinds are registered without it.
void RegisterAnimationTypes(Module& module) {
    RegisterClips(module);
    RegisterAnimator(module);
    RegisterParticles(module);
    // The builders have internal linkage, so these function pointers are how code outside reaches
    // them. Both extensions share the JSON decoder and differ only in the builder.
    RegisterAssetKind({".anim"}, &DecodeJson, &BuildClip);
    RegisterAssetKind({".controller"}, &DecodeJson, &BuildController);
}

}  // namespace platform
