#include "framework/assets/register_types.h"

namespace keln {

void RegisterBridgeTypes(Module&) {}

}  // namespace keln
