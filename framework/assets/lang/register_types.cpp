#include "framework/assets/register_types.h"

namespace keln {

void RegisterLanguageTypes(Module&) {}

}  // namespace keln
