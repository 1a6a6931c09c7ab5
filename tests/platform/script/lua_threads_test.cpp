/*
 * Drops Lua references on a second thread and checks that their objects stay alive until the main
 * thread releases them, also while the state collects garbage or closes.
 */
#include <thread>

#include "tests/platform/script/script_fixture.h"

namespace platform {
namespace {

using LuaThreads = ScriptFixture;

TEST_F(LuaThreads, ReferencesDroppedElsewhereAreReleasedOnTheMainThread) {
    const auto make = state->Run<LuaFunction>(R"(
        collected = 0
        local counted = { __gc = function() collected = collected + 1 end }
        return function() return setmetatable({}, counted) end)");
    const auto makeMany = [&] {
        std::vector<LuaTable> tables(500);
        for (LuaTable& table : tables) table = make.Call<LuaTable>();
        return tables;
    };

    std::string refusal;
    std::jthread([&, tables = makeMany()]() mutable {
        refusal = support::ErrorOf([&] { make.Call(); });
        tables.clear();
    }).join();
    EXPECT_EQ(refusal, "Lua can be used on the main thread only");
    Check("collectgarbage() assert(collected == 0)");
    // The collection before this call finalizes none of the 500 tables, so dropping the handles
    // elsewhere has not reached Lua yet; the collection after it finalizes them all.
    state->ReleaseDropped();
    Check("collectgarbage() assert(collected == 500)");

    // The same while the state works, and while it closes.
    const std::jthread dropper([tables = makeMany()]() mutable { tables.clear(); });
    state->CollectGarbage();
    state->Close();
}

}  // namespace
}  // namespace platform
