#pragma once

/// What a module loader (`LuaState::SetModuleLoader`) needs of the interpreter's stack. Main thread only.

#include <string>

#include "platform/core/bytes.h"

struct lua_State;

namespace platform {

/// Compiles a text chunk, or reads a binary one, without running it. Answers 0 and pushes the chunk, or answers the
/// interpreter's status and pushes its message. The bytes are not needed afterwards.
int LoadLuaChunk(lua_State* lua, ByteSpan chunk, const std::string& chunkName);

/// The text at a place of the stack, 1 being the bottom and -1 the top. Empty when there is no text.
std::string LuaStackText(lua_State* lua, int index);

}  // namespace platform
