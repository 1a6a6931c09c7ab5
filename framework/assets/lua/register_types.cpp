#include "framework/assets/register_types.h"

namespace keln {

void RegisterLuaTypes(Module&) {}

}  // namespace keln
