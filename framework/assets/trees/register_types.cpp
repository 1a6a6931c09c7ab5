/*
 * Defines the tree module's registration hook, which registers nothing.
 */
#include "framework/assets/register_types.h"

namespace keln {

void RegisterTreeTypes(Module&) {}

}  // namespace keln
