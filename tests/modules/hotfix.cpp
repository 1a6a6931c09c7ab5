// The game's hot-update module, built once for each release: HOTFIX_VERSION says which.

#include "platform/core/routine.h"
#include "platform/modules/module_entry.h"

namespace game {

int32_t Version() { return HOTFIX_VERSION; }

}  // namespace game

KELN_MODULE(module) { platform::RegisterStatic(module, "main.GameActivity").StaticMethod("Version", &game::Version); }
