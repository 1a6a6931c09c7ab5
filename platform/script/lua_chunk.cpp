/*
 * Loads a chunk onto Lua's stack, and reads text from it.
 */
#include "platform/script/lua_chunk.h"

#include "platform/script/binding/interpreter.h"

namespace platform {

int LoadLuaChunk(lua_State* lua, ByteSpan chunk, const std::string& chunkName) {
    lua::ReserveStack(lua, 1);
    return luaL_loadbufferx(lua, AsText(chunk).data(), chunk.size(), chunkName.c_str(), "bt");
}

std::string LuaStackText(lua_State* lua, int index) {
    // This also turns away pseudo-indices such as the registry's, which lie below `-lua_gettop`.
    if (index == 0 || index > lua_gettop(lua) || index < -lua_gettop(lua)) return {};
    return std::string(lua::TextAt(lua, index));
}

}  // namespace platform
