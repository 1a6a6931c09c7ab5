#include "framework/runtime/register_types.h"

namespace keln {

void RegisterTickerTypes(Module&) {}

}  // namespace keln
