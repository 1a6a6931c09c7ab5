#include "framework/runtime/register_types.h"

namespace keln {

void RegisterTweenTypes(Module&) {}

}  // namespace keln
