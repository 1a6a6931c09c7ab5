#include "framework/assets/register_types.h"

#include <fmt/core.h>

#include "framework/assets/startup/aot_loader.h"
#include "framework/assets/startup/aot_tasks.h"
#include "framework/assets/startup/assembly_record.h"
#include "framework/assets/startup/assembly_tasks.h"
#include "framework/assets/startup/break_step.h"
#include "framework/assets/startup/game_arguments.h"
#include "framework/assets/startup/hotfix_dll.h"
#include "platform/core/error.h"
#include "platform/reflect/module.h"
#include "platform/reflect/registration.h"

namespace keln {
namespace {

// Start-up alone makes its tasks and starts them, since they end in loading native code: scripts read what a task
// found and how far it is, and can neither build one nor start it.
template <class Task>
void RegisterTask(Module& module, std::string name) {
    RegisterClass<Task, AppAotTask>(module, std::move(name));
}

void RegisterArguments(Module& module) {
    RegisterEnum<EntryLogPolicy>(module, "keln.EntryLogPolicy",
                                 {{"OutputLog", EntryLogPolicy::OutputLog},
                                  {"OutputFile", EntryLogPolicy::OutputFile},
                                  {"QueueStep", EntryLogPolicy::QueueStep},
                                  {"QueueFull", EntryLogPolicy::QueueFull},
                                  {"SampleMemroy", EntryLogPolicy::SampleMemroy},
                                  {"StepByStep", EntryLogPolicy::StepByStep}},
                                 EnumStyle::Flags);
    RegisterEnum<AssetLoadMethod>(module, "keln.AssetLoadMethod",
                                  {{"Load", AssetLoadMethod::Load}, {"Read", AssetLoadMethod::Read}});
    RegisterClass<GameArguments>(module, "keln.GameArguments")
        .Constructor<>()
        .Field("androidPackage", &GameArguments::androidPackage)
        .Field("entryLog", &GameArguments::entryLog)
        .Field("assetLog", &GameArguments::assetLog)
        .Field("readMode", &GameArguments::readMode)
        .Field("serverMode", &GameArguments::serverMode)
        .Field("bindMethod", &GameArguments::bindMethod)
        .Field("animLoadMethod", &GameArguments::animLoadMethod)
        .Field("bindAsync", &GameArguments::bindAsync)
        .Field("pcDebuging", &GameArguments::pcDebuging)
        .Field("forceNoNewwork", &GameArguments::forceNoNewwork)
        .Field("layerSetting", &GameArguments::layerSetting)
        .Field("configURIs", &GameArguments::configURIs)
        .Field("uriIndex", &GameArguments::uriIndex)
        .Field("assemblies", &GameArguments::assemblies)
        .Field("activity", &GameArguments::activity)
        .Field("configData", &GameArguments::configData)
        .Field("root", &GameArguments::root)
        .Field("entrance", &GameArguments::entrance)
        .Method("GetConfigURL", &GameArguments::GetConfigURL);
}

void RegisterLoader(Module& module) {
    RegisterClass<AotLoaderSetting>(module, "keln.AotLoaderSetting")
        .Constructor<>()
        .Field("bar", &AotLoaderSetting::bar)
        .Field("prefab", &AotLoaderSetting::prefab);
    RegisterClass<IAotLoader>(module, "keln.IAotLoader");
    RegisterClass<AppAotLoader, IAotLoader>(module, "keln.AppAotLoader")
        .Property(
            "loaderBar", [](const AppAotLoader& l) { return l.loaderBar(); },
            [](AppAotLoader& l, AotLoaderSetting v) { l.setLoaderBar(std::move(v)); })
        .Property(
            "root", [](const AppAotLoader& l) { return l.root(); },
            [](AppAotLoader& l, Ref<SceneObject> v) { l.setRoot(v); })
        .Property(
            "metaUploader", [](const AppAotLoader& l) { return l.metaUploader(); },
            [](AppAotLoader& l, UpLoadHotfixMetaCallback v) { l.setMetaUploader(std::move(v)); })
        .Property(
            "assemblies", [](const AppAotLoader& l) { return l.assemblies(); },
            [](AppAotLoader& l, std::vector<std::string> v) { l.setAssemblies(std::move(v)); })
        .Property(
            "metadatas", [](const AppAotLoader& l) { return l.metadatas(); },
            [](AppAotLoader& l, std::vector<std::string> v) { l.setMetadatas(std::move(v)); })
        .Field("asmRecord", &AppAotLoader::asmRecord)
        .Field("localVer", &AppAotLoader::localVer)
        .Field("remoteVer", &AppAotLoader::remoteVer)
        .Field("remoteHigh", &AppAotLoader::remoteHigh)
        .Field("sdkInfo", &AppAotLoader::sdkInfo)
        .Field("go", &AppAotLoader::go);
    // The loader comes back as its own class, so that scripts see all of it.
    RegisterStatic(module, "keln.AotLoaderFactory").StaticMethod("GetLoader", [] {
        return std::static_pointer_cast<AppAotLoader>(AotLoaderFactory::GetLoader());
    });
    RegisterClass<AppAotTask>(module, "keln.AppAotTask")
        .Field("progress", &AppAotTask::progress)
        .Field("isDone", &AppAotTask::isDone)
        .Field("error", &AppAotTask::error)
        .Field("errmsg", &AppAotTask::errmsg);
    RegisterTask<AppAot_Sdk>(module, "keln.AppAot_Sdk");
    RegisterTask<AppAot_InitAssetDB>(module, "keln.AppAot_InitAssetDB");
    RegisterTask<AppAot_LoadConfig>(module, "keln.AppAot_LoadConfig");
    RegisterTask<AppAot_LoadVersion>(module, "keln.AppAot_LoadVersion");
    RegisterTask<AppAot_LoadBar>(module, "keln.AppAot_LoadBar");
    RegisterTask<AppAot_LoadAssetDB>(module, "keln.AppAot_LoadAssetDB");
    RegisterTask<AppAot_LoadAssembly>(module, "keln.AppAot_LoadAssembly");
    RegisterTask<AppAot_LoadHotfix>(module, "keln.AppAot_LoadHotfix");
    RegisterTask<AppAot_LoadHotMeta>(module, "keln.AppAot_LoadHotMeta");
    RegisterClass<VersionLoader>(module, "keln.VersionLoader")
        .Constructor<>()
        .Property("progress", &VersionLoader::progress)
        .Property("isDone", &VersionLoader::isDone)
        .Property("error", &VersionLoader::error)
        .Property("errmsg", &VersionLoader::errmsg)
        .Field("version", &VersionLoader::version)
        .Method("Load", &VersionLoader::Load);
    RegisterClass<NativeForm_Prelogin, NativeForm>(module, "keln.NativeForm_Prelogin")
        .Constructor<>()
        .Field("response", &NativeForm_Prelogin::response);
}

/// A script's holder of the step gate, by the identity of its reference, which outlasts the object: a holder that was
/// destroyed meanwhile still lets go. Its top bit is set, which no address of this process has, so it cannot meet a
/// holder that C++ locks.
const void* ScriptHolder(Ref<Object> holder) {
    return holder.isNull() ? nullptr : reinterpret_cast<const void*>(~static_cast<uintptr_t>(holder.hash()));
}

}  // namespace

void RegisterStartupTypes(Module& module) {
    RegisterArguments(module);
    RegisterLoader(module);
    // Scripts see the loaded modules by name.
    RegisterStatic(module, "keln.HotfixDll")
        .StaticMethod("TryGet", [](const std::string& name) { return HotfixDll::TryGet(name) != nullptr; })
        .StaticProperty("hotAssemblies",
                        [] {
                            std::vector<std::string> names;
                            for (const Module* loaded : HotfixDll::hotAssemblies()) names.push_back(loaded->name());
                            return names;
                        })
        .StaticProperty("hotMetaUploaded",
                        [] {
                            const std::set<std::string>& names = HotfixDll::hotMetaUploaded();
                            return std::vector<std::string>(names.begin(), names.end());
                        })
        .StaticProperty("cacheRoot", [] { return HotfixDll::cacheRoot(); })
        .StaticProperty("asmVersionFile", [] { return HotfixDll::asmVersionFile(); })
        .StaticProperty("asmRecordFile", [] { return HotfixDll::asmRecordFile(); })
        .StaticProperty("currentVersionFile", [] { return HotfixDll::currentVersionFile(); })
        .StaticProperty("currentBundleFile", [] { return HotfixDll::currentBundleFile(); });
    RegisterClass<AssemblyCache>(module, "keln.AssemblyCache")
        .Constructor<>()
        .Field("id", &AssemblyCache::id)
        .Field("version", &AssemblyCache::version)
        .Field("hash", &AssemblyCache::hash)
        .Field("fileSize", &AssemblyCache::fileSize);
    // The entries are reached through the record: a script reads them by key, puts and lists them.
    RegisterClass<AssemblyRecord>(module, "keln.AssemblyRecord")
        .Constructor<>()
        .Method("Read", &AssemblyRecord::Read)
        .Method("Write", &AssemblyRecord::Write)
        .Method("ToString", &AssemblyRecord::ToString)
        .Method("ContainsKey", [](const AssemblyRecord& r, const std::string& id) { return r.assemblies.Contains(id); })
        .Method("Get",
                [](const AssemblyRecord& r, const std::string& id) {
                    const AssemblyCache* entry = r.assemblies.Find(id);
                    if (!entry) throw ArgumentError(fmt::format("no assembly record entry {}", id));
                    return *entry;
                })
        .Method("Put", [](AssemblyRecord& r, const AssemblyCache& entry) { r.assemblies.Put(entry); })
        .Property("Count", [](const AssemblyRecord& r) { return static_cast<int64_t>(r.assemblies.size()); })
        .Property("assemblies", [](const AssemblyRecord& r) { return r.assemblies.entries(); });
    // The manual step control sets `nextStep` to release a waiting pause.
    RegisterStatic(module, "keln.BreakStep")
        .StaticProperty(
            "nextStep", [] { return BreakStep::nextStep(); }, [](bool value) { BreakStep::nextStep() = value; })
        .StaticProperty(
            "policy", [] { return BreakStep::policy(); }, [](EntryLogPolicy value) { BreakStep::policy() = value; })
        .StaticMethod("SetText", [](Ref<Component> widget) { BreakStep::SetText(widget); })
        .StaticMethod("Lock", [](Ref<Object> holder) { BreakStep::Lock(ScriptHolder(holder)); })
        .StaticMethod("Unlock", [](Ref<Object> holder) { BreakStep::Unlock(ScriptHolder(holder)); })
        .StaticMethod("Pause", &BreakStep::Pause);
}

}  // namespace keln
