#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/foundation/vocabulary.h"
#include "platform/core/delegate.h"
#include "platform/core/routine.h"
#include "platform/script/lua_logger.h"
#include "platform/script/lua_state.h"

namespace keln {

class LuaTicker;

enum class ServerMode : int32_t { Standalone = 0, Server = 1 };

/// Entered once after each start of the scripts.
class ILuaRunner {
public:
    virtual ~ILuaRunner() = default;
    virtual void Enter() = 0;
};

/// The one Lua interpreter of the process and what the framework does with it: creating and replacing the state,
/// serving modules from the packed Lua pages, starting the game's entry modules, and requiring modules and calling
/// their functions for host code. Its state lives for the process. Main thread only.
///
/// Look-ups give null (or the type's default) when there is no state, the key is empty or no loader has the module;
/// an error in a module's body, or in a called function, reaches the caller as a `LuaError`.
namespace LuaManager {

inline constexpr std::string_view EXT = ".lua";
/// Looks a module up as `require` does, but answers nil when no loader has it.
extern const std::string_view REQUIRE;

ServerMode serverMode();
void setServerMode(ServerMode mode);

/// Null until the first `Init`, and again for a moment during `Reload`.
std::shared_ptr<LuaState> luaState();
bool inited();

/// Set by script-facing code; `onRestart` is never invoked by the host.
Action& onLuaEvnCreate();
Action& onPreReload();
Action& onPostReload();
Action& onRestart();
/// "onLevelWasLoaded" and "onApplicationQuit" of the module "Main", taken at start.
LuaFunction levelLoaded();
LuaFunction onApplicationQuit();

/// Entered once after each start, in order.
std::vector<std::shared_ptr<ILuaRunner>>& runners();

/// Creates the state when there is none.
void Init();
/// Installs the host's module loader on `env` and returns it.
std::shared_ptr<LuaState> Initialize(std::shared_ptr<LuaState> env);
/// Reads the Lua page index out of the catalogue.
Routine LoadFile();
/// Runs "xserver" and "Main", enters the runners and starts the Lua ticker.
Routine Start();
/// Throws the state away and builds a fresh one with a fresh page index; does not start the scripts.
Routine Reload();
void Tick(double now);
void GC();
/// Appends a code module to those searched for host types, unless it is listed.
void Add(const Module& a);
/// Invokes `onApplicationQuit`; the state stays.
void Dispose();
/// Throws when there is no state.
LuaTable NewTable();

/// The current Lua ticker. Setting another disposes the previous one and starts the new one.
std::shared_ptr<LuaTicker> ticker();
void setTicker(std::shared_ptr<LuaTicker> ticker);

/// "" for an empty key; a key ending in ".lua" gives its bare file name; any other passes unchanged.
std::string GetLuaKey(std::string_view file);

/// The module's value, as it comes (nil when it is missing).
Value RequireValue(std::string_view key);
template <class T>
T Require(std::string_view key) {
    const Value value = RequireValue(key);
    if (value.isNull()) return T{};
    return FromResult<T>(value);
}
/// False and a null table when the module is no table.
bool TryGet(std::string_view key, LuaTable& lua);
LuaTable GetTable(std::string_view key);
LuaFunction GetFunction(std::string_view fileName);

/// The module as a host interface or delegate; a missing table throws fileName + ".lua lost".
LuaTable RequireTable(std::string_view fileName);
template <class T>
T Cast(std::string_view fileName) {
    return RequireTable(fileName).As<T>();
}

/// Calls a function of the module; a module without it logs "{module}.{function} lost".
void Call(std::string_view lua, std::string_view funcName);
Value Call(std::string_view lua, std::string_view funcName, const Value& arg);
template <class T, class Argument>
T Call(std::string_view lua, std::string_view funcName, const Argument& arg) {
    return FromResult<T>(Call(lua, funcName, ToValue(arg)));
}

/// False, and the default, when either text is empty or the module is no table.
template <class T>
bool TryGetValue(std::string_view lua, std::string_view param, T& value) {
    value = T{};
    if (lua.empty() || param.empty()) return false;
    LuaTable table;
    if (!TryGet(lua, table)) return false;
    value = table.Get<T>(param);
    return true;
}

/// The table made by the module's `createFunc`, and true; or the module table itself, and false. A missing module
/// throws fileName + ".lua lost".
bool TryCreateInstance(std::string_view fileName, LuaTable& instance, std::string_view createFunc);
template <class T>
bool TryCreateInstance(std::string_view fileName, T& instance, std::string_view createFunc) {
    LuaTable table;
    const bool created = TryCreateInstance(fileName, table, createFunc);
    instance = table.As<T>();
    return created;
}

/// Hands out the function under `name` when `tb` has one, and keeps it in `to` (by default the host's list, which a
/// reload releases).
void GetBridge(const LuaTable& tb, std::string_view name, LuaFunction& fun);
void GetBridge(const LuaTable& tb, std::string_view name, LuaFunction& fun, std::vector<LuaFunction>& to);
/// How many functions `GetBridge` has handed out since the last reload.
size_t bridgeCount();

}  // namespace LuaManager

/// A module and one of its functions, as components and assets name them. The table and function are taken on first
/// use and taken again once the state they came from has been replaced.
struct LuaScript {
    std::string lua;
    std::string funcName;

    /// False, after logging "{0} lost" or "{0}.{1} lost" once, when the module or its function is missing.
    bool TryGet(LuaTable& tb, LuaFunction& call);

    LuaTable _table;
    LuaFunction _call;
    /// The state `_table` came from.
    std::weak_ptr<LuaState> _state;
};

/// Script output: print, warn and errors of finalizers go to the framework's log as script lines.
class LuaLogger final : public ILuaLogger {
public:
    void Log(std::string_view text) override;
    void LogWarning(std::string_view text) override;
    void LogError(std::string_view text) override;
};

/// Declared for script objects that report the end of an action; the host neither implements nor calls it.
class ILuaActionCallBack {
public:
    virtual ~ILuaActionCallBack() = default;
    virtual void onComplete() = 0;
    virtual void Dispose() = 0;
};

/// Names the script-side namespace of a host type, for script tooling; the host reads nothing of it.
struct LuaNameSpaceAttribute {
    LuaNameSpaceAttribute() = default;
    explicit LuaNameSpaceAttribute(std::string name) : keyName(std::move(name)) {}

    std::string keyName;
};

/// Pairs and triples that scripts pass to host interfaces.
template <class T1, class T2, class T3 = void>
struct LuaStruct {
    T1 value0{};
    T2 value1{};
    T3 value2{};
};
template <class T1, class T2>
struct LuaStruct<T1, T2, void> {
    T1 value0{};
    T2 value1{};
};

}  // namespace keln
