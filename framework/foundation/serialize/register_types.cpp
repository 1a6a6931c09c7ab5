#include "framework/foundation/register_types.h"

namespace keln {

void RegisterSerializeTypes(Module&) {}

}  // namespace keln
