#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "platform/script/lua_error.h"
#include "platform/script/lua_state.h"
#include "tests/support/log_capture.h"

namespace support {

/// Runs a chunk that checks itself with `assert`. A Lua error fails the test with its message and traceback.
inline void RunChunk(platform::LuaState& state, std::string_view chunk) {
    try {
        state.Run(chunk, "=test");
    } catch (const platform::LuaError& error) {
        ADD_FAILURE() << error.what() << "\n" << error.traceback();
    }
}

/// Fails the test with each error, assertion and exception that reached the platform log while `log` listened. A check
/// inside a script's callback, which C++ calls later and whose error the frame logs and goes on, fails the test this
/// way.
inline void ExpectNothingFailed(const LogCapture& log) {
    for (const LogCapture::Line& line : log.lines()) {
        if (line.type != platform::LogType::Warning && line.type != platform::LogType::Log) {
            ADD_FAILURE() << line.message;
        }
    }
}

}  // namespace support
