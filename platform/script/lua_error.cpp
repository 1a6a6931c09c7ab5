/*
 * Builds the stack text of a `LuaError`, rethrowing the stored cause because an `exception_ptr`
 * gives no direct access.
 */
#include "platform/script/lua_error.h"

namespace platform {

std::string LuaError::StackText() const {
    std::string text;
    try {
        if (cause_) std::rethrow_exception(cause_);
    } catch (const std::exception& cause) {
        text = StackOf(cause);
    }
    if (!traceback_.empty()) text += traceback_ + "\n";
    return text + Error::StackText();
}

}  // namespace platform
