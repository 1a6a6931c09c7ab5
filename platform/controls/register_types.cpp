#include "platform/register_types.h"

namespace platform {

void RegisterControlsTypes(Module&) {}

}  // namespace platform
