#include "platform/register_types.h"

namespace platform {

void RegisterCanvasTypes(Module&) {}

}  // namespace platform
