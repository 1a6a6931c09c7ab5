#pragma once

#include <string_view>

#include "platform/core/log.h"

struct lua_State;

namespace platform::lua {

/// To the installed `ILuaLogger`, or else to the platform log.
void WriteOutput(LogType type, std::string_view text);

/// Replaces `print` and `warn`.
void RedirectOutput(lua_State* L);

}  // namespace platform::lua
