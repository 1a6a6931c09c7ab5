#include "framework/foundation/register_types.h"

namespace keln {

void RegisterContainerTypes(Module&) {}

}  // namespace keln
