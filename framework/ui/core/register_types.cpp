#include "framework/ui/register_types.h"

namespace keln {

void RegisterUiCoreTypes(Module&) {}

}  // namespace keln
