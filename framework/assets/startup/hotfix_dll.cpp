#include "framework/assets/startup/hotfix_dll.h"

#include "framework/foundation/runtime/file_tools.h"
#include "platform/reflect/module.h"

namespace keln::HotfixDll {
namespace {
struct Paths {
    std::string cacheRoot = FileTools::persistentCachePath();
    std::string asmVersionFile = cacheRoot + "/assembly_version.ver";
    std::string asmRecordFile = cacheRoot + "/assembly_record.ver";
    std::string currentVersionFile = cacheRoot + "/version.ver";
    std::string currentBundleFile = cacheRoot + "/bundle.ver";
};
// Built on first use: the storage roots are fixed only once start-up has run.
const Paths& paths() {
    static const Paths built;
    return built;
}
}  // namespace

const std::string& cacheRoot() { return paths().cacheRoot; }
const std::string& asmVersionFile() { return paths().asmVersionFile; }
const std::string& asmRecordFile() { return paths().asmRecordFile; }
const std::string& currentVersionFile() { return paths().currentVersionFile; }
const std::string& currentBundleFile() { return paths().currentBundleFile; }

std::set<std::string>& hotMetaUploaded() {
    static std::set<std::string> names;
    return names;
}

std::vector<Module*>& hotAssemblies() {
    static std::vector<Module*> modules;
    return modules;
}

Module* TryGet(std::string_view name) {
    for (Module* module : hotAssemblies()) {
        if (module && module->name() == name) return module;
    }
    return nullptr;
}

}  // namespace keln::HotfixDll
