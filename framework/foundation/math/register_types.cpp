#include "framework/foundation/register_types.h"

namespace keln {

void RegisterGeometryTypes(Module&) {}

}  // namespace keln
