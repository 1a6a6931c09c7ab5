#include "framework/assets/register_types.h"

#include <fmt/core.h>

#include "framework/assets/startup/assembly_record.h"
#include "framework/assets/startup/break_step.h"
#include "framework/assets/startup/game_arguments.h"
#include "framework/assets/startup/hotfix_dll.h"
#include "platform/core/error.h"
#include "platform/reflect/registration.h"

namespace keln {

void RegisterStartupTypes(Module& module) {
    RegisterStatic(module, "keln.HotfixDll")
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
            "nextStep", [] { return BreakStep::nextStep(); }, [](bool value) { BreakStep::nextStep() = value; });
    // The start-up arguments are set in the first scene and handed whole to the hot-update entry.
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

}  // namespace keln
