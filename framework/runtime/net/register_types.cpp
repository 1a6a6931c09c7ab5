#include "framework/runtime/register_types.h"

namespace keln {

void RegisterNetTypes(Module&) {}

}  // namespace keln
