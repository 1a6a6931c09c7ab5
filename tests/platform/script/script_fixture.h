/*
 * Starts the driven platform, then gives each test a fresh Lua state, and runs chunks in it either
 * as self-checks or for the text of the error they raise.
 */
#pragma once

#include <gmock/gmock.h>

#include "platform/script/lua_state.h"
#include "tests/support/driven_frames.h"
#include "tests/support/error_of.h"

namespace platform {

class ScriptFixture : public testing::Test {
protected:
    ScriptFixture() {
        support::StartDrivenPlatform();
        state = LuaState::Create();
    }

    /// Runs a chunk that checks itself with `assert`.
    void Check(std::string_view chunk) {
        try {
            state->Run(chunk, "=test");
        } catch (const LuaError& error) {
            // The failure is not fatal, so the test goes on with its later checks.
            ADD_FAILURE() << error.what() << "\n" << error.traceback();
        }
    }

    std::string ErrorOfChunk(std::string_view chunk) {
        return support::ErrorOf([&] { state->Run(chunk, "=test"); });
    }

    std::shared_ptr<LuaState> state;
};

}  // namespace platform
