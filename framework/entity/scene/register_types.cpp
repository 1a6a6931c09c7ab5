// Scene and effect components, the animator utilities and the spring-bone chains, as scripts and templates see them.

#include "framework/entity/register_types.h"

#include "framework/entity/scene/animator_utils.h"
#include "framework/entity/scene/fbx_bone.h"
#include "framework/entity/scene/flex_skeleton.h"
#include "framework/entity/scene/fx_audio.h"
#include "framework/entity/scene/fx_bullet_prefab.h"
#include "framework/entity/scene/lightmap_bake.h"
#include "framework/entity/scene/particle_scalar.h"
#include "framework/entity/scene/simple_ticker.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "platform/reflect/registration.h"

namespace keln {

// Groups the registrations as static functions that keep no state. FxAudio_Dll names this struct
// as a friend, and without that `&FxAudio_Dll::_playing` would not compile here, so that line
// cannot move to a free function. The quoted names are independent of the C++ ones: renaming a
// member in C++ leaves the name that scripts and templates use as it was, while editing a string
// changes it for them.
struct SceneRegistration {
    static void Pieces(Module& module) {
        using Info = LightmapBake_Dll::LightInfo;
        // A plain record with no component base, so it lists a constructor. `_lightmap` is
        // run-time state that LightmapBake_Dll::OnWake fills from `lightmapIndex`: with three
        // lightmaps, index 2 picks the last one, while 3 or -1 picks none.
        RegisterClass<Info>(module, "keln.scene.LightmapBake_Dll.LightInfo")
            .Constructor<>()
            .Field("lightmapIndex", &Info::lightmapIndex)
            .Field("lightmapScaleOffset", &Info::lightmapScaleOffset)
            .Field("renderer", &Info::renderer)
            .Field("_lightmap", &Info::_lightmap, kTransient);
        // A merge covers all active pieces, so the request and the pending task are static. If
        // three pieces ask while one merge is pending, they share that single task. `delay` is
        // null before the first request and again after a merge has run, so a script has to check
        // it before using it. `numLightmaps` has no setter and follows the size of `_lightmaps`.
        RegisterClass<LightmapBake_Dll, Behaviour>(module, "keln.scene.LightmapBake_Dll")
            .Field("_lightInfos", &LightmapBake_Dll::_lightInfos)
            .Field("_lightmaps", &LightmapBake_Dll::_lightmaps)
            .Property("numLightmaps", &LightmapBake_Dll::numLightmaps)
            .StaticMethod("UpdateLightmapSetting", &LightmapBake_Dll::UpdateLightmapSetting)
            .StaticProperty("delay", &LightmapBake_Dll::delay);
        // `_heap` is not listed, so scripts reach the tickers through these two methods. Remove
        // takes the ticker itself, not an index or a name, so whoever adds one has to keep it in
        // order to take it out again.
        RegisterClass<SimpleTicker_Dll, Behaviour>(module, "keln.scene.SimpleTicker_Dll")
            .Method("Add", &SimpleTicker_Dll::Add)
            .Method("Remove", &SimpleTicker_Dll::Remove);
        RegisterClass<TerrainNormalFitter_Dll, Behaviour>(module, "keln.scene.TerrainNormalFitter_Dll");
        // The pairs are written out by hand, so a constant added to the C++ enum stays unknown to
        // scripts until its pair is added here.
        RegisterEnum<Axis>(module, "keln.scene.enumerators.Axis", {{"X", Axis::X}, {"Y", Axis::Y}, {"Z", Axis::Z}});
        RegisterEnum<CameraType>(
            module, "keln.scene.enumerators.CameraType",
            {{"SCENE", CameraType::SCENE}, {"UI_SCENE", CameraType::UI_SCENE}, {"UI_SPACE", CameraType::UI_SPACE}});
    }

    static void Assets(Module& module) {
        // Several entries may share one name, one for each argument list that scripts can use. A
        // pointer to a member function carries no default arguments, so the shorter forms of
        // `Invalidate` need lambdas of their own beside the full form. For `StopCoroutine` the
        // lambda's parameter type, a Routine or a task pointer, picks the C++ overload.
        RegisterClass<AssetBehaviorCore, Behaviour>(module, "keln.scene.asset.AssetBehaviorCore")
            .Property("container", &AssetBehaviorCore::container)
            .Method("Invalidate", [](AssetBehaviorCore& core) { core.Invalidate(); })
            .Method("Invalidate", [](AssetBehaviorCore& core, InvalidateType property) { core.Invalidate(property); })
            .Method("Invalidate", &AssetBehaviorCore::Invalidate)
            .Method("IsInvalidate",
                    [](const AssetBehaviorCore& core, InvalidateType p) { return core.IsInvalidate(p); })
            .Method("IsInvalidate", [](const AssetBehaviorCore& core, InvalidateType p,
                                       InvalidateType args) { return core.IsInvalidate(p, args); })
            .Method("ValidateNow", &AssetBehaviorCore::ValidateNow)
            .Method("StartCoroutine", &AssetBehaviorCore::StartCoroutine)
            .Method("StopCoroutine", [](AssetBehaviorCore& core, Routine handle) { core.StopCoroutine(handle); })
            .Method("StopCoroutine", [](AssetBehaviorCore& core,
                                        const std::shared_ptr<CoroutineTask>& task) { core.StopCoroutine(task); })
            .Method("ClearChildren", &AssetBehaviorCore::ClearChildren);
        // The four values appear twice. The `_` fields are reached by member pointer, so a write
        // there stores the value without running a setter, whereas a write to the property of the
        // same name goes through `setPrefab`, `setPosition` and so on. `nameHash` and `instance`
        // have no setter and are read-only.
        RegisterClass<FbxBone_Dll, AssetBehaviorCore>(module, "keln.scene.asset.FbxBone_Dll")
            .Field("_prefab", &FbxBone_Dll::_prefab, kPrivate)
            .Field("_position", &FbxBone_Dll::_position, kPrivate)
            .Field("_rotate", &FbxBone_Dll::_rotate, kPrivate)
            .Field("_scale", &FbxBone_Dll::_scale, kPrivate)
            .Property("prefab", &FbxBone_Dll::prefab, &FbxBone_Dll::setPrefab)
            .Property("position", &FbxBone_Dll::position, &FbxBone_Dll::setPosition)
            .Property("rotate", &FbxBone_Dll::rotate, &FbxBone_Dll::setRotate)
            .Property("scale", &FbxBone_Dll::scale, &FbxBone_Dll::setScale)
            .Property("nameHash", &FbxBone_Dll::nameHash)
            .Property("instance", &FbxBone_Dll::instance);
        // `Play` is overloaded, so its bare address would be ambiguous and each form is wrapped in
        // a lambda. `timeScale` is a plain field: writing it changes only the number, and the
        // parts follow at the next Play. SetTimeScale reaches the particle systems and animators
        // at once.
        RegisterClass<FxBulletPrefab_Dll, Behaviour>(module, "keln.scene.asset.FxBulletPrefab_Dll")
            .Field("_animations", &FxBulletPrefab_Dll::_animations, kPrivate)
            .Field("_particles", &FxBulletPrefab_Dll::_particles, kPrivate)
            .Field("_animators", &FxBulletPrefab_Dll::_animators, kPrivate)
            .Field("timeScale", &FxBulletPrefab_Dll::timeScale)
            .Method("Play", [](FxBulletPrefab_Dll& fx) { fx.Play(); })
            .Method("Play", [](FxBulletPrefab_Dll& fx, float duration) { fx.Play(duration); })
            .Method("Stop", &FxBulletPrefab_Dll::Stop)
            .Method("SetTimeScale", &FxBulletPrefab_Dll::SetTimeScale)
            .Method("SetActive", &FxBulletPrefab_Dll::SetActive);
        // `delay` is in seconds and is turned into samples when Play runs: 0.5 with a clip of
        // 44100 samples per second gives 22050. `_playing` is set by Play and cleared by
        // OnDisable; it tells that a sound was started, not that it is still audible.
        RegisterClass<FxAudio_Dll, Behaviour>(module, "keln.scene.asset.FxAudio_Dll")
            .Field("audioSource", &FxAudio_Dll::audioSource)
            .Field("delay", &FxAudio_Dll::delay)
            .Field("_playing", &FxAudio_Dll::_playing, kPrivate | kTransient)
            .Method("Play", &FxAudio_Dll::Play);
        // `_renderer` is looked up again whenever the component wakes, so a value stored in it
        // beforehand is overwritten.
        RegisterClass<ParticleScalar_Dll, Behaviour>(module, "keln.scene.asset.ParticleScalar_Dll")
            .Field("_renderer", &ParticleScalar_Dll::_renderer, kPrivate | kTransient);
    }

    static void Animators(Module& module) {
        using namespace AnimatorUtils;
        // These are free functions of a namespace, so there is no instance and the target comes as
        // the first argument. The overloads are told apart by their arguments: `SetParameter`
        // takes a name or a hash followed by a type and a value, or just a hash and a value, and
        // `SetSpeed` takes a Transform, with or without the flag, or an Animator. A new C++
        // overload needs its own entry, and functions with a single form are passed by address.
        RegisterStatic(module, "keln.utils.animation.AnimatorUtils")
            .StaticMethod("SetParameter", [](Ref<Animator> a, std::string_view name, int32_t type,
                                             float value) { SetParameter(a, name, type, value); })
            .StaticMethod("SetParameter", [](Ref<Animator> a, int32_t hash, int32_t type,
                                             float value) { SetParameter(a, hash, type, value); })
            .StaticMethod("SetParameter",
                          [](Ref<Animator> a, int32_t nameHash, float value) { SetParameter(a, nameHash, value); })
            .StaticMethod("PlayAnimator", &PlayAnimator)
            .StaticMethod("SetSpeed", [](Ref<Transform> t, float speed) { SetSpeed(t, speed); })
            .StaticMethod("SetSpeed",
                          [](Ref<Transform> t, float speed, bool recruisive) { SetSpeed(t, speed, recruisive); })
            .StaticMethod("SetSpeed", [](Ref<Animator> a, float speed) { SetSpeed(a, speed); })
            .StaticMethod("PlayAuxAnimator", &PlayAuxAnimator)
            .StaticMethod("SetAuxParameter", &SetAuxParameter)
            .StaticMethod("RewindAux", &RewindAux);
    }

    static void SpringBones(Module& module) {
        using Particle = FlexBone::Particle;
        RegisterEnum<FlexBone::UpdateMode>(module, "keln.scene.dnbone.FlexBone.UpdateMode",
                                           {{"Normal", FlexBone::UpdateMode::Normal},
                                            {"AnimatePhysics", FlexBone::UpdateMode::AnimatePhysics},
                                            {"UnscaledTime", FlexBone::UpdateMode::UnscaledTime}});
        RegisterEnum<FlexBone::FreezeAxis>(module, "keln.scene.dnbone.FlexBone.FreezeAxis",
                                           {{"None", FlexBone::FreezeAxis::None},
                                            {"X", FlexBone::FreezeAxis::X},
                                            {"Y", FlexBone::FreezeAxis::Y},
                                            {"Z", FlexBone::FreezeAxis::Z}});
        // No constructor is listed here, unlike for FlexBone. The names `damping`, `elasticity`,
        // `stiffness`, `inert` and `radius` also occur on FlexBone, but they are separate storage:
        // a write to the field of one object leaves the other as it was.
        RegisterClass<Particle>(module, "keln.scene.dnbone.FlexBone.Particle")
            .Field("transform", &Particle::transform)
            .Field("parentIndex", &Particle::parentIndex)
            .Field("damping", &Particle::damping)
            .Field("elasticity", &Particle::elasticity)
            .Field("stiffness", &Particle::stiffness)
            .Field("inert", &Particle::inert)
            .Field("radius", &Particle::radius)
            .Field("boneLength", &Particle::boneLength)
            .Field("position", &Particle::position)
            .Field("prevPosition", &Particle::prevPosition)
            .Field("endOffset", &Particle::endOffset)
            .Field("initLocalPosition", &Particle::initLocalPosition)
            .Field("initLocalRotation", &Particle::initLocalRotation);
        // A chain is a plain value and not a component: it has no base and lists a constructor,
        // and FlexSkeleton_Dll holds its chains by value in `boneList`. The fields marked
        // kTransient are working state, among them the link to the skeleton and the particles; the
        // unmarked ones are the settings. A new field has to be put in one group or the other by
        // its flags.
        RegisterClass<FlexBone>(module, "keln.scene.dnbone.FlexBone")
            .Constructor<>()
            .Field("character", &FlexBone::character)
            .Field("enabled", &FlexBone::enabled)
            .Field("root", &FlexBone::root)
            .Field("updateRate", &FlexBone::updateRate)
            .Field("updateMode", &FlexBone::updateMode)
            .Field("damping", &FlexBone::damping)
            .Field("dampingDistrib", &FlexBone::dampingDistrib)
            .Field("elasticity", &FlexBone::elasticity)
            .Field("elasticityDistrib", &FlexBone::elasticityDistrib)
            .Field("stiffness", &FlexBone::stiffness)
            .Field("stiffnessDistrib", &FlexBone::stiffnessDistrib)
            .Field("inert", &FlexBone::inert)
            .Field("inertDistrib", &FlexBone::inertDistrib)
            .Field("radius", &FlexBone::radius)
            .Field("radiusDistrib", &FlexBone::radiusDistrib)
            .Field("endLength", &FlexBone::endLength)
            .Field("endOffset", &FlexBone::endOffset)
            .Field("gravity", &FlexBone::gravity)
            .Field("force", &FlexBone::force)
            .Field("skeleton", &FlexBone::skeleton, kTransient)
            .Field("freezeAxis", &FlexBone::freezeAxis)
            .Field("distantDisable", &FlexBone::distantDisable)
            .Field("referenceObject", &FlexBone::referenceObject)
            .Field("distanceToObject", &FlexBone::distanceToObject)
            .Field("_localGravity", &FlexBone::_localGravity, kPrivate | kTransient)
            .Field("_objectMove", &FlexBone::_objectMove, kPrivate | kTransient)
            .Field("_objectPrevPosition", &FlexBone::_objectPrevPosition, kPrivate | kTransient)
            .Field("_boneTotalLength", &FlexBone::_boneTotalLength, kPrivate | kTransient)
            .Field("_objectScale", &FlexBone::_objectScale, kPrivate | kTransient)
            .Field("_time", &FlexBone::_time, kPrivate | kTransient)
            .Field("_distantDisabled", &FlexBone::_distantDisabled, kPrivate | kTransient)
            .Field("_particles", &FlexBone::_particles, kTransient)
            .Method("UpdateParameters", &FlexBone::UpdateParameters);
        RegisterEnum<FlexCollideCore::Bound>(
            module, "keln.scene.dnbone.FlexCollideCore.Bound",
            {{"Outside", FlexCollideCore::Bound::Outside}, {"Inside", FlexCollideCore::Bound::Inside}});
        // Holds what the collider kinds share, so the derived classes below list just what they
        // add, and the plane adds nothing.
        RegisterClass<FlexCollideCore, Behaviour>(module, "keln.scene.dnbone.FlexCollideCore")
            .Field("axis", &FlexCollideCore::axis)
            .Field("center", &FlexCollideCore::center)
            .Field("bound", &FlexCollideCore::bound)
            // Scripts get the moved position back.
            .Method("Collide", [](FlexCollideCore& collider, Vector3 position, float particleRadius) {
                // `position` is the lambda's own copy and the collider changes it in place, so the
                // vector the script passed in stays as it was. The script has to store the result
                // to see the move.
                collider.Collide(position, particleRadius);
                // A position the collider leaves alone comes back unchanged, so a script can
                // assign the result without testing for a hit.
                return position;
            });
        RegisterClass<FlexCollideBone_Dll, FlexCollideCore>(module, "keln.scene.dnbone.FlexCollideBone_Dll")
            .Field("radius", &FlexCollideBone_Dll::radius)
            .Field("height", &FlexCollideBone_Dll::height);
        RegisterClass<FlexCollidePlane_Dll, FlexCollideCore>(module, "keln.scene.dnbone.FlexCollidePlane_Dll");
        // `colliders` and `exclusions` belong to the skeleton and serve all of its chains, so a
        // change to either list is not confined to one chain. Since `boneList` stores chains by
        // value, adding one can move the others in memory, and C++ code must not keep a pointer to
        // a chain across such a change.
        RegisterClass<FlexSkeleton_Dll, Behaviour>(module, "keln.scene.dnbone.FlexSkeleton_Dll")
            .Field("colliders", &FlexSkeleton_Dll::colliders)
            .Field("exclusions", &FlexSkeleton_Dll::exclusions)
            .Field("boneList", &FlexSkeleton_Dll::boneList)
            .Field("_inited", &FlexSkeleton_Dll::_inited, kPrivate | kTransient);
    }
};

// Runs the groups one after another; a group that is not called from here adds nothing to the
// module. Inside the groups a base is registered before the classes that name it, as with
// AssetBehaviorCore before FbxBone_Dll and FlexCollideCore before the bone and plane colliders,
// and a new derived type should keep to that order.
void RegisterSceneTypes(Module& module) {
    SceneRegistration::Pieces(module);
    SceneRegistration::Assets(module);
    SceneRegistration::Animators(module);
    SceneRegistration::SpringBones(module);
}

}  // namespace keln
