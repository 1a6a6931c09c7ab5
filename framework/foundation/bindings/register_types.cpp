#include "framework/foundation/register_types.h"

namespace keln {

void RegisterBindingTypes(Module&) {}

}  // namespace keln
