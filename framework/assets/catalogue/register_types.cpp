#include "framework/assets/register_types.h"

namespace keln {

void RegisterCatalogueTypes(Module&) {}

}  // namespace keln
