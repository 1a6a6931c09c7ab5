#include "framework/assets/catalogue/script_version.h"

namespace keln {

int32_t ScriptVersion::Version(const Type& t) {
    if (const auto* aot = t.attribute<ScriptAotAttribute>()) return aot->version;
    if (const auto* hotfix = t.attribute<ScriptHotfixAttribute>()) return hotfix->version;
    return 0;
}

}  // namespace keln
