#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "platform/script/lua_error.h"
#include "platform/script/lua_state.h"

namespace support {

/// Runs a chunk that checks itself with `assert`. A Lua error fails the test with its message and traceback.
inline void RunChunk(platform::LuaState& state, std::string_view chunk) {
    try {
        state.Run(chunk, "=test");
    } catch (const platform::LuaError& error) {
        ADD_FAILURE() << error.what() << "\n" << error.traceback();
    }
}

}  // namespace support
