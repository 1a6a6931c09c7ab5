#include "framework/assets/register_types.h"

#include "framework/assets/startup/break_step.h"
#include "framework/assets/startup/hotfix_dll.h"
#include "platform/reflect/registration.h"

namespace keln {

void RegisterStartupTypes(Module& module) {
    RegisterStatic(module, "keln.HotfixDll")
        .StaticProperty("cacheRoot", [] { return HotfixDll::cacheRoot(); })
        .StaticProperty("asmVersionFile", [] { return HotfixDll::asmVersionFile(); })
        .StaticProperty("asmRecordFile", [] { return HotfixDll::asmRecordFile(); })
        .StaticProperty("currentVersionFile", [] { return HotfixDll::currentVersionFile(); })
        .StaticProperty("currentBundleFile", [] { return HotfixDll::currentBundleFile(); });
    // The manual step control sets `nextStep` to release a waiting pause.
    RegisterStatic(module, "keln.BreakStep")
        .StaticProperty(
            "nextStep", [] { return BreakStep::nextStep(); }, [](bool value) { BreakStep::nextStep() = value; });
}

}  // namespace keln
