/*
 * Sets up a Lua state and offers it to C++. The work inside Lua goes through the `Interpreter`,
 * which functions and tables held by C++ can keep alive after this object has gone. `Made` is the
 * common path for results: it runs a step under `Protect` and reads what that leaves on the stack
 * into a `Value`.
 */
#include "platform/script/lua_state.h"

#include <algorithm>

#include "platform/reflect/module.h"
#include "platform/script/binding/host_namespace.h"
#include "platform/script/binding/interpreter.h"
#include "platform/script/binding/output.h"
#include "platform/script/binding/stack_values.h"

namespace platform {
namespace {

int AskHostLoader(lua_State* L) {
    // Copied, so that a loader which calls `SetModuleLoader` does not destroy itself while it
    // runs.
    const LuaState::ModuleLoader loader = lua::Interpreter::Of(L).moduleLoader;
    // The answer is the number of results on the stack. A negative one counts as none, and
    // `require` goes on to the next searcher.
    return std::max(loader(L, lua::TextAt(L, 1)), 0);
}

void PutHostLoaderFirst(lua_State* L) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "searchers");
    // Runs from the last to the first so that none is overwritten: of four searchers, 4 moves to
    // 5, then 3 to 4, until place 1 is free.
    for (auto place = static_cast<lua_Integer>(lua_rawlen(L, -1)); place > 0; --place) {
        lua_rawgeti(L, -1, place);
        lua_rawseti(L, -2, place + 1);
    }
    lua_pushcfunction(L, lua::Guarded<AskHostLoader>);
    lua_rawseti(L, -2, 1);
    lua_pop(L, 2);
}

/// What `push` leaves on top of the stack.
template <class Push>
Value Made(lua::Interpreter& interpreter, Push push) {
    Value value;
    interpreter.Protect([&](lua_State* L) {
        push(L);
        // Must be read inside the call, while the result is still on the stack.
        value = lua::ReadValue(L, -1);
    });
    return value;
}

}  // namespace

std::shared_ptr<LuaState> LuaState::Create() {
    const std::shared_ptr<LuaState> state(new LuaState);
    // The interpreter takes only a `weak_ptr` to the state, so the two do not keep each other
    // alive.
    state->interpreter_ = std::make_shared<lua::Interpreter>(state);
    state->interpreter_->searchedModules.assign(Module::All().begin(), Module::All().end());
    state->interpreter_->Protect([](lua_State* L) {
        luaL_openlibs(L);
        PutHostLoaderFirst(L);
        lua::RedirectOutput(L);
        lua::OpenHost(L);
    });
    // Has to follow `luaL_openlibs`, which creates the `package` table that this writes to.
    state->SetPackagePaths({});
    return state;
}

LuaState::~LuaState() {
    // Null when `Create` failed before the interpreter was made.
    if (interpreter_) interpreter_->Close();
}

void LuaState::Close() { interpreter_->Close(); }

bool LuaState::isOpen() const { return interpreter_->isOpen(); }

LuaFunction LuaState::Load(std::string_view chunk, const std::string& chunkName) {
    return LuaFunction::From(Made(*interpreter_, [&](lua_State* L) {
        // The traceback is empty because the chunk has not run. Being a C++ exception, the error
        // passes through `Protect` unchanged.
        if (LoadLuaChunk(L, AsBytes(chunk), chunkName) != LUA_OK) throw LuaError(LuaStackText(L, -1), {});
    }));
}

LuaTable LuaState::globals() {
    return LuaTable::From(Made(*interpreter_, [](lua_State* L) { lua_pushglobaltable(L); }));
}

LuaTable LuaState::NewTable() {
    return LuaTable::From(Made(*interpreter_, [](lua_State* L) { lua_newtable(L); }));
}

void LuaState::ReleaseDropped() { interpreter_->ReleaseDropped(); }

void LuaState::CollectGarbage() {
    // Slots still waiting in the registry would keep their objects reachable, and the collection
    // would miss them.
    ReleaseDropped();
    interpreter_->Protect([](lua_State* L) { lua_gc(L, LUA_GCCOLLECT); });
}

void LuaState::SetModuleLoader(ModuleLoader loader) { interpreter_->moduleLoader = std::move(loader); }

void LuaState::SetPackagePaths(std::string_view path, std::string_view cpath) {
    const LuaTable package = globals().GetTable("package");
    package.Set("path", path);
    package.Set("cpath", cpath);
}

std::span<const Module* const> LuaState::searchedModules() const { return interpreter_->searchedModules; }

void LuaState::AddSearchedModule(const Module& module) {
    std::vector<const Module*>& modules = interpreter_->searchedModules;
    // A module that is already listed keeps its place in the search order.
    if (std::ranges::count(modules, &module) == 0) modules.push_back(&module);
}

lua_State* LuaState::native() const { return interpreter_->RequireOpen(); }

}  // namespace platform
