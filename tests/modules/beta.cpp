// Has a function and a registered type of the same names as alpha's.

#include "platform/modules/module_entry.h"

namespace game {

std::string Who() { return "beta"; }

}  // namespace game

KELN_MODULE(module) { platform::RegisterStatic(module, "game.Entry").StaticMethod("Who", &game::Who); }
