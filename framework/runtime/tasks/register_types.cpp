#include "framework/runtime/register_types.h"

namespace keln {

void RegisterTaskTypes(Module&) {}

}  // namespace keln
