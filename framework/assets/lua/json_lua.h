#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/foundation/vocabulary.h"
#include "platform/json/json.h"
#include "platform/script/lua_state.h"

/// JSON nodes to Lua tables and back, through the script module "json"; failures go to "Logger".error and give null.
/// Each conversion runs its chunk anew in the state it converts in. Main thread only.
namespace keln::JsonLua {

/// Yields `decode(str)`: "json".decode, or nil after reporting the error.
extern const std::string code_to_lua;
/// Yields `encode(tb)`: "json".encode, or nil after reporting the error.
extern const std::string code_to_str;

/// In the host's current state; a missing node, or no state, gives a null table.
LuaTable ToLua(const Json& o);
LuaTable ToLua(const Json& o, const std::shared_ptr<LuaState>& state);
/// "" for a missing or released table, or one whose state has closed.
std::string ToJsonString(const LuaTable& tb);
/// Missing for an empty text; any JSON value but an object is an error.
Json ToJson(const LuaTable& tb);

}  // namespace keln::JsonLua
