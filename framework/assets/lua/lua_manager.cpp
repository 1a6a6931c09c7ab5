/*
 * Owns the process's Lua state and runs the scripts' life cycle on it. Init creates the state,
 * LoadFile reads the script files, and Start passes the server mode on, runs Main, enters the
 * runners and starts the ticker. Reload closes the state and builds a new one with its files.
 * Module look-ups go through a function made anew with each state, and a module that no loader has
 * gives null. Tables and functions taken before a reload must be fetched again afterwards, as
 * LuaScript does.
 */
#include "framework/assets/lua/lua_manager.h"

#include <fmt/format.h>

#include "framework/assets/lua/lua_pages.h"
#include "framework/assets/lua/lua_ticker.h"
#include "framework/assets/startup/break_step.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/ticker/game_ticker.h"
#include "platform/core/scope_exit.h"
#include "platform/reflect/conversion.h"
#include "platform/script/lua_function.h"
#include "platform/script/lua_logger.h"
#include "platform/script/lua_table.h"
#include "platform/script/table_adapter.h"

namespace keln::LuaManager {

// `require`, but a module that no loader has is nil rather than an error, so that callers reach their own "lost"
// messages. What a loader or the module's body raises still goes up.
const std::string_view REQUIRE = R"(
local loaded, searchers = package.loaded, package.searchers
local function find(key)
    local value = loaded[key]
    if value ~= nil then return value end
    for _, searcher in ipairs(searchers) do
        local loader, extra = searcher(key)
        if type(loader) == 'function' then
            value = loader(key, extra)
            if value ~= nil then loaded[key] = value elseif loaded[key] == nil then loaded[key] = true end
            return loaded[key]
        end
    end
    return nil
end
return find
)";

namespace {

// What the host keeps between calls. Reload drops the state, its functions, the bridges and the
// ticker; the server mode, the runners and the four actions outlive it.
struct HostState {
    ServerMode serverMode = ServerMode::Standalone;
    std::shared_ptr<LuaState> luaState;
    Action onLuaEvnCreate, onPreReload, onPostReload, onRestart;
    LuaFunction levelLoaded, onApplicationQuit;
    bool inited = false;
    std::vector<std::shared_ptr<ILuaRunner>> runners;
    std::shared_ptr<LuaTicker> s_ticker;
    LuaFunction require_call;
    // Functions given out by GetBridge, remembered so that Reload can release them before the
    // state closes.
    std::vector<LuaFunction> s_bridges;
};

HostState& host() {
    static HostState state;
    return state;
}

/// A table or function of a state that has closed, as C++ keeps one.
bool OfClosedState(const Value& value) {
    if (const std::optional<LuaTable> table = AdaptedTable(value)) return !*table;
    if (value.ifScript()) return !LuaTable::From(value);
    // A host function counts as alive however it was made; only a script's can have closed.
    const Value::Function* function = value.ifFunction();
    // An empty function does not count as closed, since there is nothing to drop.
    return function && *function && !LuaFunction::From(value);
}

/// Takes the tickers of a closed state out of a list of the game ticker.
void DropClosed(TickerHeap& list) {
    for (int32_t index = list.size() - 1; index >= 0; --index) {
        const std::shared_ptr<ITicker> ticker = list[index];
        if (ticker && OfClosedState(ToValue(ticker))) list.Remove(index);
    }
}

/// After a state closed, the game ticker keeps nothing of it: its logic callback, scene-life entries and hand-backs
/// must go on with the new scripts.
void DropClosedEntries() {
    DropClosed(GameTicker::mainThreadTicker());
    DropClosed(GameTicker::mainThreadSceneLife());
    // A callback that host code has set stays in place; what is cleared is a script's callback
    // whose state has closed.
    if (OfClosedState(ToValue(GameTicker::logicCallback()))) GameTicker::setLogicCallback({});
    if (OfClosedState(ToValue(GameTicker::postCallback()))) GameTicker::setPostCallback({});
    if (OfClosedState(ToValue(GameTicker::lateCallback()))) GameTicker::setLateCallback({});
}

void CreateState() {
    // A logger that is already installed is kept, also across reloads.
    if (!ILuaLogger::installed()) ILuaLogger::installed() = std::make_shared<LuaLogger>();
    HostState& h = host();
    h.luaState = LuaState::Create();
    // Listeners already see the new state through `luaState()` and can add modules to it.
    // `require_call` is not set yet, so GetTable and GetFunction still give null here.
    if (h.onLuaEvnCreate) h.onLuaEvnCreate();
    Initialize(h.luaState);
    // Running the chunk returns its `find`, which holds on to this state's `package` tables; each
    // state therefore needs its own.
    h.require_call = h.luaState->Load(REQUIRE, "chunk").Call<LuaFunction>();
}

}  // namespace

ServerMode serverMode() { return host().serverMode; }
void setServerMode(ServerMode mode) { host().serverMode = mode; }
std::shared_ptr<LuaState> luaState() { return host().luaState; }
bool inited() { return host().inited; }
Action& onLuaEvnCreate() { return host().onLuaEvnCreate; }
Action& onPreReload() { return host().onPreReload; }
Action& onPostReload() { return host().onPostReload; }
Action& onRestart() { return host().onRestart; }
LuaFunction levelLoaded() { return host().levelLoaded; }
LuaFunction onApplicationQuit() { return host().onApplicationQuit; }
std::vector<std::shared_ptr<ILuaRunner>>& runners() { return host().runners; }

// A second call does nothing. Reading the script files is a separate step, LoadFile.
void Init() {
    if (!host().luaState) CreateState();
}

std::shared_ptr<LuaState> Initialize(std::shared_ptr<LuaState> env) {
    env->SetModuleLoader(&LuaBufferCollection::UnSafeReader);
    return env;
}

Routine LoadFile() {
    co_await BreakStep::Pause("BeforeReadFile");
    LuaReader reader;
    co_await reader.Start();
    // Set after the reader has finished, because DataManager's Bind takes this flag as leave to
    // look its module up.
    host().inited = true;
    co_await BreakStep::Pause("AfterReadFile");
}

Routine Start() {
    HostState& h = host();
    {
        LuaTable xserver = GetTable("xserver");
        co_await BreakStep::Pause("call xserver");
        // Checked after the pause, so a missing module is reported once the step "call xserver"
        // has been passed.
        if (!xserver) throw MissingObjectError("xserver.lua lost");
        // The mode is set before Main is required, so that Main's body can already read it.
        xserver.Set("mode", static_cast<int32_t>(h.serverMode));
        xserver.Release();
    }
    {
        LuaTable main = GetTable("Main");
        co_await BreakStep::Pause("call main");
        if (!main) throw MissingObjectError("Main.lua lost");
        // The two hooks may be missing and are then null; `main` is the one function that Main
        // must have.
        h.levelLoaded = main.GetFunction("onLevelWasLoaded");
        h.onApplicationQuit = main.GetFunction("onApplicationQuit");
        LuaFunction run = main.GetFunction("main");
        if (!run) throw MissingObjectError("Main.main lost");
        {
            // Releases the function also when `main` raises an error.
            const ScopeExit release([&] { run.Release(); });
            run.Call();
        }
        co_await BreakStep::Pause("after call main");
        main.Release();
    }
    // A copy: a runner may change the list.
    const std::vector<std::shared_ptr<ILuaRunner>> entering = h.runners;
    for (const std::shared_ptr<ILuaRunner>& runner : entering) {
        if (runner) runner->Enter();
    }
    // Comes last, so that the new ticker starts after Main has run and the runners have entered.
    setTicker(std::make_shared<LuaTicker>());
}

Routine Reload() {
    HostState& h = host();
    // Called while the old state is still open, so listeners can still reach its scripts.
    if (h.onPreReload) h.onPreReload();
    h.inited = false;

    // Whatever the host itself holds of the old state is let go before Close: the ticker, the
    // bridges, Main's hooks and the look-up function.
    if (h.s_ticker) h.s_ticker->Dispose();
    h.s_ticker = nullptr;
    for (LuaFunction& bridge : h.s_bridges) bridge.Release();
    h.s_bridges.clear();
    h.levelLoaded.Release();
    h.onApplicationQuit.Release();
    h.require_call.Release();
    if (h.luaState) h.luaState->Close();
    h.luaState = nullptr;
    // Must follow Close, because an entry is recognised by its state having closed.
    DropClosedEntries();

    // There is no state during this pause: `luaState()` is null, NewTable throws and GC does
    // nothing.
    co_await BreakStep::Pause("Before create_env");
    CreateState();
    // Empties the collection that the module loader reads from, before LoadFile runs a new reader.
    LuaBufferCollection::Clear();
    co_await LoadFile();
    h.inited = true;
    // Start is not part of a reload, so Main's hooks stay unset until it runs again.
    if (h.onPostReload) h.onPostReload();
}

void Tick(double now) {
    // Held for the tick: the script may replace the ticker.
    if (const std::shared_ptr<LuaTicker> current = host().s_ticker) current->Tick(now);
}

void GC() {
    if (host().luaState) host().luaState->CollectGarbage();
}

// Does nothing without a state, and the host keeps no list of modules for the next one. A listener
// on `onLuaEvnCreate` can add a module to each new state.
void Add(const Module& a) {
    if (host().luaState) host().luaState->AddSearchedModule(a);
}

// Calls the script's quit hook, if there is one; the state stays open.
void Dispose() {
    if (host().onApplicationQuit) host().onApplicationQuit.Call();
}

LuaTable NewTable() {
    if (!host().luaState) throw InvalidOperationError("The Lua state is not created");
    return host().luaState->NewTable();
}

std::shared_ptr<LuaTicker> ticker() { return host().s_ticker; }

void setTicker(std::shared_ptr<LuaTicker> ticker) {
    HostState& h = host();
    if (ticker == h.s_ticker) return;
    // The new ticker is in place before the old one is disposed, so code that runs during Dispose
    // already finds the new one.
    const std::shared_ptr<LuaTicker> previous = std::exchange(h.s_ticker, ticker);
    if (previous) previous->Dispose();
    if (ticker) ticker->Start();
}

// A path that ends in EXT is cut to its file name. A name without it passes unchanged, so "a/b"
// stays "a/b", folder included.
std::string GetLuaKey(std::string_view file) {
    if (file.empty()) return {};
    if (file.ends_with(EXT)) return std::string(FileTools::GetFileName(file));
    return std::string(file);
}

Value RequireValue(std::string_view key) {
    const std::string module = GetLuaKey(key);
    // Held for the call: the module's body may reload the scripts.
    const LuaFunction require = host().require_call;
    // Gives null before the first state exists, during a reload, and for an empty name.
    if (!require || module.empty()) return {};
    return require.Invoke(std::array<Value, 1>{ToValue(module)});
}

bool TryGet(std::string_view key, LuaTable& lua) {
    lua = GetTable(key);
    return static_cast<bool>(lua);
}

// A module whose body returns nothing is recorded as `true`. That is no table, so the result is
// null, as for a module that was not found.
LuaTable GetTable(std::string_view key) { return LuaTable::From(RequireValue(key)); }

LuaFunction GetFunction(std::string_view fileName) { return LuaFunction::From(RequireValue(fileName)); }

LuaTable RequireTable(std::string_view fileName) {
    LuaTable table = GetTable(fileName);
    if (!table) throw MissingObjectError(std::string(fileName) + ".lua lost");
    return table;
}

namespace {

/// The module's function, or null after logging "{module}.{function} lost"; null without logging for a module
/// that is no table.
LuaFunction FunctionOf(std::string_view lua, std::string_view funcName) {
    const LuaTable table = GetTable(lua);
    if (!table) return {};
    LuaFunction function = table.GetFunction(funcName);
    if (!function) GlobalLogger::Error(fmt::format("{0}.{1} lost", GetLuaKey(lua), funcName));
    return function;
}

}  // namespace

// A lost module or function makes this do nothing; an error raised by the function itself goes up.
void Call(std::string_view lua, std::string_view funcName) {
    LuaFunction function = FunctionOf(lua, funcName);
    if (!function) return;
    const ScopeExit release([&] { function.Release(); });
    function.Call();
}

Value Call(std::string_view lua, std::string_view funcName, const Value& arg) {
    LuaFunction function = FunctionOf(lua, funcName);
    if (!function) return {};
    // Releases the function on return and on a raised error alike.
    const ScopeExit release([&] { function.Release(); });
    return function.Invoke(std::array<Value, 1>{arg});
}

// Fills `instance` either way; false is no failure. True means that `createFunc` made the table.
// False means that the module has no such function and `instance` is the module's own table, which
// callers share because `package.loaded` keeps it. A missing module throws.
bool TryCreateInstance(std::string_view fileName, LuaTable& instance, std::string_view createFunc) {
    const LuaTable table = RequireTable(fileName);
    if (const LuaFunction create = table.GetFunction(createFunc)) {
        instance = create.Call<LuaTable>();
        return true;
    }
    instance = table;
    return false;
}

void GetBridge(const LuaTable& tb, std::string_view name, LuaFunction& fun) {
    GetBridge(tb, name, fun, host().s_bridges);
}

// When the table or the function is missing, `fun` keeps its value and nothing is recorded.
// Otherwise the list gets its own handle, through which its owner can release the function later,
// as Reload does with the host's list.
void GetBridge(const LuaTable& tb, std::string_view name, LuaFunction& fun, std::vector<LuaFunction>& to) {
    if (!tb) return;
    LuaFunction found = tb.GetFunction(name);
    if (!found) return;
    fun = found;
    to.push_back(std::move(found));
}

// Counts the host's list; functions recorded in a caller's own list are not included.
size_t bridgeCount() { return host().s_bridges.size(); }

}  // namespace keln::LuaManager

namespace keln {

// Looks the module and function up once per state and then answers from the stored pair. A missing
// function still fills `tb`, with false as the result.
bool LuaScript::TryGet(LuaTable& tb, LuaFunction& call) {
    const std::shared_ptr<LuaState> current = LuaManager::luaState();
    // What was taken from a state that has been replaced no longer names anything.
    if (_table && (_state.expired() || _state.lock() != current)) {
        _table = {};
        _call = {};
    }
    if (!_table) {
        _table = LuaManager::GetTable(FileTools::GetFileName(lua));
        if (!_table) {
            // Nothing is stored for a lost module, so the next call looks again and logs again.
            GlobalLogger::Error(fmt::format("{0} lost", lua));
            return false;
        }
        _state = current;
        _call = _table.GetFunction(funcName);
        // Logged once per state: the table is stored by now, so later calls skip this block and
        // just return false.
        if (!_call) GlobalLogger::Error(fmt::format("{0}.{1} lost", lua, funcName));
    }
    tb = _table;
    call = _call;
    return static_cast<bool>(_call);
}

// CreateState installs this logger when there is none; it passes script messages to the host's log
// at the matching level.
void LuaLogger::Log(std::string_view text) { GlobalLogger::Log(true, text); }
void LuaLogger::LogWarning(std::string_view text) { GlobalLogger::Warn(true, text); }
void LuaLogger::LogError(std::string_view text) { GlobalLogger::Error(true, text); }

}  // namespace keln
