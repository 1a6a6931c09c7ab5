#include "platform/register_types.h"

namespace platform {

void RegisterGraphicsTypes(Module&) {}

}  // namespace platform
