#include "framework/assets/register_types.h"

namespace keln {

void RegisterDiagnosticsTypes(Module&) {}

}  // namespace keln
