/*
 * Owns a Lua state and runs C++ bodies in it under a protected call. `Run` sets up a job and
 * `RunJob` calls its body; the body's own exception comes back by way of the job, a Lua error
 * through `TraceError` and `ThrowFailure`. Runs can nest, with `job_` pointing at the innermost.
 * Closing the state and logging finalizers' errors must wait until no job is left, which `Settle`
 * sees to.
 */
#include "platform/script/binding/interpreter.h"

#include "platform/core/object_table.h"
#include "platform/core/scope_exit.h"
#include "platform/core/thread.h"
#include "platform/script/binding/box.h"
#include "platform/script/binding/output.h"

namespace platform::lua {

void ReserveStack(lua_State* L, int slots) {
    if (!lua_checkstack(L, slots)) throw LuaError("stack overflow", {});
}

std::string_view TextAt(lua_State* L, int index) {
    // `lua_tolstring` would turn a number into a string in place. The view points into Lua's
    // memory and lasts only as long as the string there.
    if (lua_type(L, index) != LUA_TSTRING) return {};
    size_t size = 0;
    const char* text = lua_tolstring(L, index, &size);
    return {text, size};
}

// Lua copies the main thread's extra space into each new coroutine, so the pointer stored there
// can be read from any of them.
Interpreter::Interpreter(std::weak_ptr<LuaState> state) : state_(std::move(state)), main_(luaL_newstate()) {
    if (!main_) throw std::bad_alloc();
    *static_cast<Interpreter**>(lua_getextraspace(main_)) = this;
    lua_setwarnf(main_, &OnWarning, this);
    ObjectTable::Get().onRetire.AddListener({this, &Interpreter::OnRetire});
}

lua_State* Interpreter::RequireOpen() const {
    if (!open_) throw InvalidOperationError("The Lua state has been closed");
    if (!IsMainThread()) throw InvalidOperationError("Lua can be used on the main thread only");
    return main_;
}

void Interpreter::Close() {
    if (!open_.exchange(false)) return;
    const auto keptAlive = shared_from_this();
    ObjectTable::Get().onRetire.RemoveListener({this, &Interpreter::OnRetire});
    moduleLoader = nullptr;
    Settle();
}

void Interpreter::Run(Job& job) {
    lua_State* L = RequireOpen();
    ReserveStack(L, 2);
    const auto keptAlive = shared_from_this();
    // Declared after `keptAlive`, so it runs before that is released. `job_` goes back before
    // `Settle`, which does nothing while a job is set.
    const ScopeExit leave([this, top = lua_gettop(L), outer = std::exchange(job_, &job)] {
        lua_settop(main_, top);
        job_ = outer;
        Settle();
    });
    lua_pushcfunction(L, &TraceError);
    lua_pushcfunction(L, &RunJob);
    if (lua_pcall(L, 0, 0, -2) != LUA_OK) ThrowFailure(job);
    if (job.thrown) std::rethrow_exception(job.thrown);
}

int Interpreter::RunJob(lua_State* L) {
    Job& job = *Of(L).job_;
    try {
        job.call(job.body, L);
    } catch (const std::exception&) {
        // Kept for `Run` to rethrow, since it must not unwind through Lua's own frames.
        job.thrown = std::current_exception();
    }
    return 0;
}

int Interpreter::TraceError(lua_State* L) {
    // A message handler runs before the stack unwinds, so the failing calls are still there to
    // list.
    luaL_traceback(L, L, nullptr, 1);
    Of(L).job_->traceback = TextAt(L, -1);
    // Lua would describe any other value by its address, which differs from run to run.
    if (lua_isstring(L, 1) || luaL_getmetafield(L, 1, "__tostring") != LUA_TNIL) {
        luaL_tolstring(L, 1, nullptr);
    } else {
        lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
    return 1;
}

void Interpreter::ThrowFailure(Job& job) {
    const std::string message(TextAt(main_, -1));
    Raised raised = std::exchange(raised_, {});
    // `raised_` may be left from an error that a script caught. If "A" was caught and "B" ended
    // the run, the texts differ and "A" is not given as the cause.
    if (raised.message != message) raised = {};
    // An error from a script further in: its traceback reaches deeper than this one.
    if (raised.isLuaError) std::rethrow_exception(raised.exception);
    throw LuaError(message, std::move(job.traceback), raised.exception);
}

void Interpreter::Raise(lua_State* L, const std::exception& exception) {
    std::string message = WithDestroyedArgumentNamed(L, exception);
    lua_settop(L, 0);
    PushText(L, message);
    raised_ = {std::move(message), std::current_exception(), dynamic_cast<const LuaError*>(&exception) != nullptr};
    lua_error(L);
    __builtin_unreachable();
}

void Interpreter::Settle() noexcept {
    if (job_) return;
    raised_.exception = nullptr;
    raised_.isLuaError = false;
    // Finalizers run in here and may add to `finalizerErrors_`, so the log is written afterwards.
    if (!open_ && main_) lua_close(std::exchange(main_, nullptr));
    if (finalizerErrors_.empty()) return;
    // The list is taken out first, since a log listener may run a script whose own `Settle` comes
    // here again.
    for (const std::string& error : std::exchange(finalizerErrors_, {}))
        Log::Guard(nullptr, [&] { WriteOutput(LogType::Error, error); });
}

void Interpreter::OnWarning(void* self, const char* piece, int isContinued) {
    // This comes from the middle of a collection, where a log listener must not run a script. So it waits.
    auto& interpreter = *static_cast<Interpreter*>(self);
    interpreter.unfinishedWarning_ += piece;
    if (!isContinued) interpreter.finalizerErrors_.push_back(std::exchange(interpreter.unfinishedWarning_, {}));
}

void Interpreter::OnRetire(Object& object) { RememberName(main_, object); }

void Interpreter::Release(int slot) noexcept {
    if (!open_) return;
    if (IsMainThread() && lua_checkstack(main_, 1)) return luaL_unref(main_, LUA_REGISTRYINDEX, slot);
    // Off the main thread the state must not be touched, so the slot waits for `ReleaseDropped`.
    const std::lock_guard lock(droppedMutex_);
    dropped_.push_back(slot);
}

void Interpreter::ReleaseDropped() {
    if (!open_) return;
    Protect([this](lua_State* L) {
        const std::lock_guard lock(droppedMutex_);
        for (const int slot : std::exchange(dropped_, {})) luaL_unref(L, LUA_REGISTRYINDEX, slot);
    });
}

}  // namespace platform::lua
