#include "framework/assets/register_types.h"

namespace keln {

void RegisterStartupTypes(Module&) {}

}  // namespace keln
