#include "platform/register_types.h"

namespace platform {

void RegisterContentTypes(Module&) {}

}  // namespace platform
