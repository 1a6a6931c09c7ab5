/*
 * Tests the Lua state itself: loading chunks, typed access to tables, errors that cross between
 * Lua and C++, the lifetime of references, module search and output. The tests work on the state
 * that the fixture holds, and some close or replace it midway to see what becomes of tables and
 * functions taken from it earlier. Finalizers that set a global or call back into C++ show when
 * something was really collected.
 */
#include <cstdlib>

#include "platform/core/scope_exit.h"
#include "platform/script/lua_logger.h"
#include "tests/platform/script/script_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

using support::ErrorOf;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

using Lua = ScriptFixture;

TEST_F(Lua, TextAndBinaryChunksLoad) {
    // The true strips debug information, so the binary chunk has to load and run without it.
    const auto binary = state->Run<std::string>("return string.dump(function(a, b, c) return a .. b .. c end, true)");
    EXPECT_EQ(state->Load(binary, "binary").Call<std::string>("a", 1, 2.5), "a12.5");
    EXPECT_THAT(ErrorOf([&] { state->Load(binary.substr(0, 40), "=cut"); }), HasSubstr("truncated"));
    EXPECT_THAT(ErrorOf([&] { state->Load("\nx = = 1", "@ui.login"); }), HasSubstr("ui.login:2:"));
    // An empty chunk is valid and returns nothing, which reads as 0.
    EXPECT_EQ(state->Run<int32_t>({}), 0);
}

TEST_F(Lua, FieldsAreReadAndWrittenByType) {
    const auto table = state->Run<LuaTable>(
        "return setmetatable({ zero = 0, time = 1.5, name = 'a\\0b', inner = {} }, { __index = { run = print } })");
    EXPECT_EQ(table.Get<float>("time"), 1.5f);
    EXPECT_EQ(table.Get<std::string>("name"), std::string("a\0b", 3));
    // Only nil and false are false in Lua, so the number 0 reads as true.
    EXPECT_TRUE(table.Get<bool>("zero"));
    EXPECT_FALSE(table.Get<bool>("absent"));
    EXPECT_EQ(table.Get<double>("absent"), 0);
    EXPECT_EQ(table.Get<std::optional<int32_t>>("absent"), std::nullopt);
    // A number with a fraction is refused rather than cut to 1.
    EXPECT_THROW(table.Get<int32_t>("time"), ConversionError);
    // run exists only behind __index, so the lookup honours metatables.
    EXPECT_TRUE(table.HasFunction("run"));
    // A field of the wrong kind gives an empty reference, not an exception.
    EXPECT_FALSE(table.HasFunction("inner") || table.GetFunction("inner") || table.GetTable("run"));
    EXPECT_EQ(table.GetTable("inner"), table.GetTable("inner"));
    EXPECT_NE(table.GetTable("inner"), table);
    EXPECT_EQ(table.state(), state);

    const LuaTable made = state->NewTable();
    // This is 2^53 + 1, which a double cannot hold; it would come back one off if it passed
    // through a float.
    made.Set("id", int64_t{9007199254740993});
    made.Set("run", table.GetFunction("run"));
    made.Set("self", made);
    state->globals().Set("made", made);
    Check("assert(made.id == 9007199254740993 and made.run == print and made.self == made)");
    EXPECT_EQ(made.Get<int64_t>("id"), 9007199254740993);
}

TEST_F(Lua, ErrorCarriesItsTracebackIntoTheLog) {
    const auto outer = state->Run<LuaFunction>(
        "local function inner() error('broken') end\nreturn function()\n inner()\nend", "@panel");
    const support::LogCapture log;
    Log::Guard(nullptr, [&] { outer.Call(); });
    ASSERT_EQ(log.lines().size(), 1u);
    // The traceback goes to the stack of the log entry and stays out of the message.
    EXPECT_EQ(log.lines()[0].message, "panel:1: broken");
    EXPECT_THAT(log.lines()[0].stack, AllOf(HasSubstr("'inner'"), HasSubstr("panel:3:")));

    EXPECT_EQ(ErrorOfChunk("error({})"), "(error object is a table value)");
    EXPECT_EQ(ErrorOfChunk("error(setmetatable({}, { __tostring = function() return 'told' end }))"), "told");
    const auto strict = state->Run<LuaTable>("return setmetatable({}, { __index = function() error('no', 0) end })");
    // Even a mere question can run script code through __index, and its error must surface. Level
    // 0 keeps the position out of the text.
    EXPECT_EQ(ErrorOf([&] { strict.HasFunction("x"); }), "no");
}

// Not inlined, so that the function has a frame of its own to be found in the native stack. The
// percent sign would suffer if the message were ever used as a format string.
[[gnu::noinline]] void RefuseOrder() { throw ArgumentError("100% refused"); }

TEST_F(Lua, ExceptionCrossesLuaAndBackWhileDestructorsRun) {
    int unwound = 0;
    state->globals().Set("refuse", Action(&RefuseOrder));
    state->globals().Set("through", Delegate<void(Action)>([&](const Action& inner) {
                             const ScopeExit count([&] { ++unwound; });
                             inner();
                         }));
    try {
        state->Run("through(function()\n through(function()\n refuse() end) end)", "@shop");
        FAIL();
    } catch (const LuaError& error) {
        EXPECT_STREQ(error.what(), "100% refused");
        EXPECT_THAT(error.traceback(), AllOf(HasSubstr("shop:3:"), HasSubstr("shop:1:")));
        EXPECT_THAT(StackOf(error), HasSubstr("RefuseOrder"));
    }
    // One for each of the two nested calls of through: their destructors ran although Lua frames
    // lay in between.
    EXPECT_EQ(unwound, 2);

    Check(R"(
        assert(select(2, pcall(refuse)) == '100% refused')
        assert(select(2, coroutine.resume(coroutine.create(function() through(refuse) end))) == '100% refused')
    )");
    // Endless recursion through C++ must end as a Lua error before the native stack runs out.
    EXPECT_THAT(ErrorOfChunk("local function again() through(again) end again()"), HasSubstr("stack overflow"));
}

TEST_F(Lua, ReferencesThatOutliveTheirStateFailCleanly) {
    const LuaTable table = state->NewTable();
    const auto function = state->Run<LuaFunction>("return function() end");
    const auto action = function.As<Action>();
    // Replacing the state closes the old one while the three references above still exist.
    state = LuaState::Create();

    EXPECT_FALSE(table || function || table.state() || function.state());
    EXPECT_EQ(ErrorOf([&] { table.Set("x", 1); }), "The Lua state has been closed");
    EXPECT_EQ(ErrorOf([&] { function.Call(); }), "The Lua state has been closed");
    // What C++ keeps as a callback is not called, and raises nothing.
    EXPECT_EQ(ErrorOf(action), "no error");
    // Converting the function again still finds the same callback, so one stored earlier can be
    // recognized and removed.
    EXPECT_EQ(action, function.As<Action>());
    EXPECT_EQ(ErrorOf([&] { state->globals().Set("old", table); }), "The table belongs to a closed Lua state");
}

TEST_F(Lua, ScriptMayCloseItsOwnState) {
    LuaTable late;
    // Drops the fixture's state while a script of that state is running.
    state->globals().Set("reload", Action([&] { state.reset(); }));
    state->globals().Set("keep", Delegate<void(LuaTable)>([&](LuaTable table) { late = table; }));
    // last is still reachable, so its finalizer runs only as the state closes, and hands the table
    // to C++ at that moment.
    const LuaFunction main = state->Load(R"(
        last = setmetatable({}, { __gc = function(self) keep(self) end })
        reload()
        return ('x'):rep(3))",
                                         "main");
    // The chunk goes on after reload and delivers its result, so closing has to wait until the
    // call is over.
    EXPECT_EQ(main.Call<std::string>(), "xxx");
    // Not equal to an empty table, so the finalizer did run; false all the same, because its state
    // is closed.
    EXPECT_NE(late, LuaTable());
    EXPECT_FALSE(late);
}

TEST_F(Lua, TableIsCollectedOnceItsLastHolderLetsGo) {
    auto table = state->Run<LuaTable>("return setmetatable({}, { __gc = function() gone = true end })");
    LuaTable copy = table;
    // Lets go of one of two holders, so the table has to survive the next collection.
    table.Release();
    state->CollectGarbage();
    Check("assert(not gone)");
    EXPECT_THROW(table.Get<bool>("x"), InvalidOperationError);
    copy.Release();
    state->CollectGarbage();
    Check("assert(gone)");
}

TEST_F(Lua, HostLoaderIsAskedFirstAndMayDecline) {
    state->SetModuleLoader([](lua_State* lua, std::string_view name) {
        // A negative result declines the name and leaves it to Lua's own searchers.
        if (name != "Main" && name != "bad") return -1;
        if (LoadLuaChunk(lua, AsBytes(name == "Main" ? "return 'page ' .. ..." : "?"), "@page") == 0) return 1;
        // Index 1 holds the requested name and the top of the stack the load error, which gives
        // "bad / page:1: ...".
        throw Error(LuaStackText(lua, 1) + " / " + LuaStackText(lua, -1));
    });
    // Main is also preloaded, so 'page Main' proves that the host loader came first. Requiring it
    // inside a coroutine means the loader must work on the lua_State it is given.
    Check(R"(
        package.preload.Main = function() return 'preloaded' end
        package.preload.other = package.preload.Main
        assert(coroutine.wrap(require)('Main') == 'page Main' and require('other') == 'preloaded')
    )");
    EXPECT_EQ(ErrorOfChunk("require 'bad'"), "bad / page:1: unexpected symbol near '?'");
    EXPECT_THAT(ErrorOfChunk("require 'absent'"), HasSubstr("module 'absent' not found"));
}

TEST_F(Lua, SearchPathsIgnoreTheEnvironment) {
    const support::TempFolder folder;
    folder.Write("planted.lua", "return 7");
    // Lua reads these variables when its package library is opened, so they are set before the new
    // state is created.
    setenv("LUA_PATH", folder.PathOf("?.lua").c_str(), 1);
    setenv("LUA_CPATH", folder.PathOf("?.so").c_str(), 1);
    state = LuaState::Create();
    Check("assert(package.path == '' and package.cpath == '' and not pcall(require, 'planted'))");
    state->SetPackagePaths(folder.PathOf("?.lua"));
    Check("assert(require 'planted' == 7)");
}

TEST_F(Lua, OutputGoesToTheLoggerOrElseTheLog) {
    struct Recorder : ILuaLogger {
        void Log(std::string_view text) override { lines.push_back("log " + std::string(text)); }
        void LogWarning(std::string_view text) override { lines.push_back("warning " + std::string(text)); }
        void LogError(std::string_view text) override { lines.push_back("error " + std::string(text)); }
        std::vector<std::string> lines;
    };
    const support::LogCapture log;
    Check("print('early')");

    const auto recorder = std::make_shared<Recorder>();
    // Captures the current logger before the next line replaces it.
    const ScopeExit uninstall([previous = ILuaLogger::installed()] { ILuaLogger::installed() = previous; });
    ILuaLogger::installed() = recorder;
    // '@on' is a control message that switches warnings on and is not itself printed; 'lo' and 'w'
    // are pieces of one warning, low. The error in the finalizer has no caller to go to and must
    // reach the logger as an error.
    Check("print(1, nil, 'a') warn('@on') warn('lo', 'w') setmetatable({}, { __gc = function() error('late') end })");
    state->CollectGarbage();
    EXPECT_THAT(log.messages(LogType::Log), ElementsAre("early"));
    EXPECT_THAT(recorder->lines,
                ElementsAre("log 1\tnil\ta", "warning low", AllOf(testing::StartsWith("error "), HasSubstr("late"))));
}

}  // namespace
}  // namespace platform
