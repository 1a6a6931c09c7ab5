#include "platform/script/lua_logger.h"

namespace platform {

std::shared_ptr<ILuaLogger>& ILuaLogger::installed() {
    // Never freed: a state that closes while the process ends may still print.
    static auto& logger = *new std::shared_ptr<ILuaLogger>;
    return logger;
}

}  // namespace platform
