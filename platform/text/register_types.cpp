#include "platform/register_types.h"

namespace platform {

void RegisterTextTypes(Module&) {}

}  // namespace platform
