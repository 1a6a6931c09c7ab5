#include "platform/register_types.h"

namespace platform {

void RegisterAnimationTypes(Module&) {}

}  // namespace platform
