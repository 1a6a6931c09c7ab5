#include "platform/register_types.h"

namespace platform {

void RegisterInputTypes(Module&) {}

}  // namespace platform
