#include "platform/register_types.h"

#include "platform/json/json.h"
#include "platform/reflect/registration.h"

namespace platform {

void RegisterJsonTypes(Module& module) {
    // Scripts have JSON of their own. They only carry nodes from one host call to another, or trade them for text.
    RegisterClass<Json>(module, "platform.Json")
        .Method("ToString", &Json::ToString)
        .StaticMethod("Parse", &Json::Parse);
}

}  // namespace platform
