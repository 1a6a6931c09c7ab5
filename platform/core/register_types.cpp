/*
 * Publishes the basic C++ types to a reflection `Module` under dotted names such as
 * "platform.Object". `RegisterCoreTypes` is the entry point: it runs the object and log helpers,
 * then registers the routine, operation, event and type classes itself. The published strings are
 * separate from the C++ identifiers, so renaming a C++ member leaves its published name as it was.
 */
#include "platform/register_types.h"

#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/reflect/registration.h"

namespace platform {
namespace {

void RegisterObject(Module& module) {
    using enum HideFlags;
    RegisterEnum<HideFlags>(module, "platform.HideFlags",
                            {{"None", None},
                             {"HideInHierarchy", HideInHierarchy},
                             {"HideInInspector", HideInInspector},
                             {"DontSaveInEditor", DontSaveInEditor},
                             {"NotEditable", NotEditable},
                             {"DontSaveInBuild", DontSaveInBuild}},
                            EnumStyle::Flags);
    // `IsAlive` tests its `Ref<Object>` without dereferencing it, so a null or destroyed reference
    // answers false instead of throwing. `liveCount` gathers a list on every read just to take its
    // size, so its cost grows with the number of objects.
    RegisterClass<Object>(module, "platform.Object")
        .Property("name", &Object::name, &Object::setName)
        .Property("instanceId", &Object::instanceId)
        .Field("hideFlags", &Object::hideFlags, kTransient)
        .Method("ToString", &Object::ToString)
        .StaticMethod("IsAlive", [](Ref<Object> object) { return static_cast<bool>(object); })
        // Every object of the table, inactive ones and templates too: the figure a leak hunt watches.
        .StaticProperty("liveCount",
                        [] { return static_cast<int32_t>(detail::LiveObjects([](Object*) { return true; }).size()); })
        .StaticMethod("Destroy", &Destroy)
        .StaticMethod("DestroyImmediate", &DestroyImmediate);
}

void RegisterLog(Module& module) {
    RegisterEnum<LogType>(module, "platform.LogType",
                          {{"Error", LogType::Error},
                           {"Assert", LogType::Assert},
                           {"Warning", LogType::Warning},
                           {"Log", LogType::Log},
                           {"Exception", LogType::Exception}});
    // A function pointer carries no default arguments, so each level is registered twice: a lambda
    // that needs the message alone, and the function with its whole parameter list.
    RegisterStatic(module, "platform.Log")
        .StaticMethod("Info", [](std::string_view message) { Log::Info(message); })
        .StaticMethod("Info", &Log::Info)
        .StaticMethod("Warning", [](std::string_view message) { Log::Warning(message); })
        .StaticMethod("Warning", &Log::Warning)
        .StaticMethod("Error", [](std::string_view message) { Log::Error(message); })
        .StaticMethod("Error", &Log::Error);
}

}  // namespace

void RegisterCoreTypes(Module& module) {
    RegisterObject(module);
    RegisterLog(module);
    // `current` is not registered, so whoever calls `Step` through this gets one step per yield,
    // whatever `Wait` the routine asked for.
    RegisterClass<Routine>(module, "platform.Routine")
        .Property("isDone", &Routine::isDone)
        .Method("Step", &Routine::Step)
        .Method("Stop", &Routine::Stop);
    RegisterClass<Operation>(module, "platform.Operation").Property("isDone", &Operation::isDone);
    RegisterClass<EventLink>(module, "platform.Event")
        .Method("AddListener", &EventLink::AddListener)
        .Method("RemoveListener", &EventLink::RemoveListener)
        .Method("RemoveAllListeners", &EventLink::RemoveAllListeners);
    RegisterClass<Type>(module, "platform.Type").Property("name", &Type::name).Property("fullName", &Type::fullName);
}

}  // namespace platform
