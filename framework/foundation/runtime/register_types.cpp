#include "framework/foundation/register_types.h"

namespace keln {

void RegisterServiceTypes(Module&) {}

}  // namespace keln
