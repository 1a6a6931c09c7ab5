// The scene-object roots, the template pools and the input records, as scripts see them.

#include "framework/foundation/register_types.h"
#include "framework/foundation/runtime/input_records.h"
#include "framework/foundation/runtime/instance_id_collection.h"
#include "framework/foundation/runtime/managed_dll.h"
#include "framework/foundation/runtime/record_manager.h"
#include "framework/foundation/runtime/runtime_object.h"
#include "framework/foundation/runtime/scene_object_pool.h"
#include "platform/reflect/registration.h"

namespace keln {
namespace {

using ObjectForm = void (*)(Ref<SceneObject>);
using NodeForm = void (*)(Ref<Transform>);

// Scripts cannot name a template argument, so the lookups that are templates in C++ are wrapped in
// lambdas with the type fixed: `Component`, `Transform` and `Object`. Names registered twice are
// overloads; the casts to `ObjectForm` and `NodeForm` pick one function each, since the bare name
// of an overloaded function does not tell which is meant.
void RegisterUtils(Module& module) {
    using namespace SceneObjectUtils;
    RegisterStatic(module, "keln.SceneObjectUtils")
        .StaticField("DontSave", &DontSave)
        .StaticField("HideAndDontSave", &HideAndDontSave)
        .StaticProperty("longLiveObject", &longLiveObject)
        .StaticProperty("sceneLifeObject", &sceneLifeObject)
        .StaticProperty("hasInstanceIdCollect", &hasInstanceIdCollect)
        .StaticMethod("DestroySceneLifeObject", &DestroySceneLifeObject)
        .StaticMethod("Destroy", &Destroy)
        .StaticMethod("DestroyImmediate", &DestroyImmediate)
        .StaticMethod("Instantiate", &Instantiate)
        .StaticMethod("SetActive", &SetActive)
        .StaticMethod("SetLayerRecusive", &SetLayerRecusive)
        .StaticMethod("IsEditorTemp", &IsEditorTemp)
        .StaticMethod("MarkEditorTemp", &MarkEditorTemp)
        .StaticMethod("GetBounds", &GetBounds)
        .StaticMethod("GetComponentByName",
                      [](Ref<SceneObject> root, std::string_view childName) {
                          // The widest type is used here, so a script gets the result as a plain
                          // `Component`.
                          return GetComponentByName<Component>(root, childName);
                      })
        .StaticMethod("FindBone",
                      [](Ref<Transform> root, std::string_view bone) { return FindBone<Transform>(root, bone); })
        .StaticMethod("GetFullPath", [](Ref<Transform> src) { return GetFullPath(src); })
        .StaticMethod("GetFullPath", &GetFullPath)
        .StaticMethod("RemoveAllChildren", static_cast<ObjectForm>(&RemoveAllChildren))
        .StaticMethod("RemoveAllChildren", static_cast<NodeForm>(&RemoveAllChildren))
        .StaticMethod("DestroyChildren", static_cast<ObjectForm>(&DestroyChildren))
        .StaticMethod("DestroyChildren", static_cast<NodeForm>(&DestroyChildren))
        .StaticMethod("InstanceIdToObject", [](int32_t id) { return InstanceIdToObject<Object>(id); });
}

// Besides the pool itself, this registers the id collections and the material registry.
void RegisterPool(Module& module) {
    RegisterEnum<LifeMode>(module, "keln.LifeMode",
                           {{"LongLife", LifeMode::LongLife}, {"SceneLife", LifeMode::SceneLife}});
    // `mode` and `key` are what `SceneObjectPool::Back` uses to find the pool of a returned
    // instance, so a script that writes them changes where the instance goes. With an empty key,
    // `Back` logs an error and leaves the object alone. The owning pool is not exposed; scripts
    // reach its template through `prefab`.
    RegisterClass<SceneObjectPoolInfo, Component>(module, "keln.SceneObjectPoolInfo")
        .Field("mode", &SceneObjectPoolInfo::mode)
        .Field("key", &SceneObjectPoolInfo::key)
        .Field("autoLayer", &SceneObjectPoolInfo::autoLayer)
        .Property("prefab", &SceneObjectPoolInfo::prefab);
    RegisterClass<SceneObjectPoolDebug, Component>(module, "keln.SceneObjectPoolDebug")
        .Field("log", &SceneObjectPoolDebug::log)
        .Field("message", &SceneObjectPoolDebug::message);
    using Pool = SceneObjectPool;
    // A default argument is not part of a function pointer. `Back` therefore appears twice: the
    // lambda gives scripts the form without a context, and `&Pool::Back` the form with one.
    RegisterStatic(module, "keln.SceneObjectPool")
        .StaticMethod("Get", &Pool::Get)
        // Scripts get the instance or the template, or nil.
        .StaticMethod("TryGet",
                      [](std::string_view name, LifeMode mode) {
                          // The returned bool is dropped, so nil stands for two cases: no pool has
                          // this name, or the pool has no idle instance left and its template is
                          // gone.
                          Ref<SceneObject> go;
                          Pool::TryGet(name, mode, go);
                          return go;
                      })
        .StaticMethod("TryGetPrefab",
                      [](std::string_view name, LifeMode mode) {
                          // Takes nothing out of the pool. Nil means that there is no pool, or
                          // that its template was destroyed.
                          Ref<SceneObject> prefab;
                          Pool::TryGetPrefab(name, mode, prefab);
                          return prefab;
                      })
        .StaticMethod("PreInstantiate", &Pool::PreInstantiate)
        .StaticMethod("Back", [](Ref<SceneObject> obj) { Pool::Back(obj); })
        .StaticMethod("Back", &Pool::Back)
        .StaticMethod("Contains", static_cast<bool (*)(LifeMode, Ref<SceneObject>)>(&Pool::Contains))
        .StaticMethod("Contains", static_cast<bool (*)(Ref<SceneObject>)>(&Pool::Contains))
        .StaticMethod("IsSamePrefab", &Pool::IsSamePrefab)
        .StaticMethod("isUsingPrefab", &Pool::isUsingPrefab)
        .StaticMethod("GetPoolingPrefabs", &Pool::GetPoolingPrefabs)
        .StaticMethod("ClearPool", &Pool::ClearPool)
        .StaticMethod("PurgePool", &Pool::PurgePool)
        .StaticMethod("GetStatusInfo", &Pool::GetStatusInfo);
    RegisterClass<InstanceIdCollection_Dll::InstancePair>(module, "keln.InstanceIdCollection_Dll.InstancePair")
        .Constructor<>()
        .Field("id", &InstanceIdCollection_Dll::InstancePair::id)
        .Field("obj", &InstanceIdCollection_Dll::InstancePair::obj);
    // A script should fill `_list` before the first `TryGet`: the lookup table is built once, and
    // pairs added afterwards are not found.
    RegisterClass<InstanceIdCollection_Dll, Behaviour>(module, "keln.InstanceIdCollection_Dll")
        .Field("_list", &InstanceIdCollection_Dll::_list)
        .Method("TryGet", [](InstanceIdCollection_Dll& collection, int32_t id) {
            // Turns the out parameter into a return value; an unknown id and a destroyed object
            // both give nil.
            Ref<Object> obj;
            collection.TryGet(id, obj);
            return obj;
        });
    // The first three functions fill one shared registry, and `Destory` empties it, destroying the
    // materials that `GetMaterials` returned as well as those added by hand.
    RegisterStatic(module, "keln.RuntimeObject")
        .StaticMethod("GetMaterials", &RuntimeObject::GetMaterials)
        .StaticMethod("Add", &RuntimeObject::Add)
        .StaticMethod("CreateMaterial", &RuntimeObject::CreateMaterial)
        .StaticMethod("Destory", &RuntimeObject::Destory);
}

void RegisterInput(Module& module) {
    // Consecutive values, not bits: `Push` (1) combined with `Drag` (2) would give 3, which is
    // `Press`. That is why this enum has no `Flags` style.
    RegisterEnum<TouchEventType>(module, "keln.TouchEventType",
                                 {{"Nothing", TouchEventType::Nothing},
                                  {"Push", TouchEventType::Push},
                                  {"Drag", TouchEventType::Drag},
                                  {"Press", TouchEventType::Press},
                                  {"Release", TouchEventType::Release},
                                  {"Click", TouchEventType::Click},
                                  {"Over", TouchEventType::Over},
                                  {"Out", TouchEventType::Out}});
    RegisterEnum<TouchOver>(module, "keln.TouchOver", {{"Scene", TouchOver::Scene}, {"Mediator", TouchOver::Mediator}});
    RegisterEnum<MouseKey>(module, "keln.MouseKey",
                           {{"Left", MouseKey::Left}, {"Right", MouseKey::Right}, {"Middle", MouseKey::Middle}});
    // Each action but `None` is a single bit, so several fit in one value: `Down` with `Click` is
    // 1 | 8 = 9.
    RegisterEnum<IOAction>(module, "keln.IOAction",
                           {{"None", IOAction::None},
                            {"Down", IOAction::Down},
                            {"Up", IOAction::Up},
                            {"Hold", IOAction::Hold},
                            {"Click", IOAction::Click}},
                           EnumStyle::Flags);
    // Also single bits, `Press` with `Click` being 1 | 4 = 5, but there is no name for 0.
    RegisterEnum<ButtonStatus>(
        module, "keln.ButtonStatus",
        {{"Press", ButtonStatus::Press}, {"Release", ButtonStatus::Release}, {"Click", ButtonStatus::Click}},
        EnumStyle::Flags);
    RegisterClass<KeySLotPair>(module, "keln.KeySLotPair")
        .Constructor<Key, int32_t>()
        .Field("keycode", &KeySLotPair::keycode)
        .Field("slot", &KeySLotPair::slot);
    // A record made by a script starts with type `Nothing`, phase `Began`, over `Scene` and both
    // ids 0.
    RegisterClass<TouchInfo>(module, "keln.TouchInfo")
        .Constructor<>()
        .Field("type", &TouchInfo::type)
        .Field("screen", &TouchInfo::screen)
        .Field("screenDelta", &TouchInfo::screenDelta)
        .Field("world", &TouchInfo::world)
        .Field("touchId", &TouchInfo::touchId)
        .Field("fingerId", &TouchInfo::fingerId)
        .Field("phase", &TouchInfo::phase)
        .Field("over", &TouchInfo::over);
    // To be compared for equality, not tested as bits: `Client` is 0, so it would vanish in any
    // combination.
    RegisterEnum<ManagedDllTags>(module, "keln.ManagedDllTags",
                                 {{"Client", ManagedDllTags::Client},
                                  {"Server", ManagedDllTags::Server},
                                  {"ServerLib", ManagedDllTags::ServerLib},
                                  {"Both", ManagedDllTags::Both}});
    // The constructor's default argument is not visible to the registration, so the form with the
    // name alone is listed separately; it gives the tag `Server`.
    RegisterClass<ManagedDllAttribute>(module, "keln.ManagedDllAttribute")
        .Constructor<std::string>()
        .Constructor<std::string, ManagedDllTags>()
        .Field("name", &ManagedDllAttribute::name)
        .Field("tag", &ManagedDllAttribute::tag);
    RegisterStatic(module, "keln.RecordManager").StaticMethod("Quit", &RecordManager::Quit);
}

}  // namespace

// Has external linkage, unlike the helpers above, because `RegisterServiceTypes` calls it from
// another source file.
void RegisterSceneServiceTypes(Module& module) {
    RegisterUtils(module);
    RegisterPool(module);
    RegisterInput(module);
}

}  // namespace keln
