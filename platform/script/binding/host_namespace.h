#pragma once

/// The global `host`: a tree of tables that fills itself from the registry as scripts walk it.

#include <string>

struct lua_State;

namespace platform::lua {

void OpenHost(lua_State* L);

/// Pushes the type or the namespace of that dotted name. False, with nothing pushed, when there is neither.
bool TryPushHostName(lua_State* L, const std::string& fullName);

}  // namespace platform::lua
