#include "platform/register_types.h"

namespace platform {

void RegisterMediaTypes(Module&) {}

}  // namespace platform
