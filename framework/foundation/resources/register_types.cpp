#include "framework/foundation/register_types.h"

namespace keln {

void RegisterResourceTypes(Module&) {}

}  // namespace keln
