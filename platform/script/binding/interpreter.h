#pragma once

#include <lua.hpp>

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/script/binding/adapter_cache.h"
#include "platform/script/lua_state.h"

/// The inside of platform/script. Only this folder sees Lua's headers.
///
/// Lua's errors are C++ exceptions of its own type, and it swallows any other that passes through it. So C++ enters Lua
/// through `Interpreter::Protect` alone, Lua enters C++ through `Guarded` alone, and nothing here catches `...`.
namespace platform::lua {

/// What a `LuaState` shares with the tables and functions that C++ holds, which may outlive it.
class Interpreter : public std::enable_shared_from_this<Interpreter> {
public:
    explicit Interpreter(std::weak_ptr<LuaState> state);

    /// `L` may be a coroutine.
    static Interpreter& Of(lua_State* L) { return **static_cast<Interpreter**>(lua_getextraspace(L)); }

    /// Any thread.
    bool isOpen() const { return open_; }
    /// Null once it has closed.
    std::shared_ptr<LuaState> state() const { return open_ ? state_.lock() : nullptr; }
    /// Throws when it has closed, and on any thread but the main one.
    lua_State* RequireOpen() const;
    /// The memory is freed when the last call under way has returned.
    void Close();

    /// Runs `body(L)` on an empty stack. A Lua error becomes a `LuaError`; a C++ exception passes as it is.
    template <class Body>
    void Protect(const Body& body) {
        Job job([](const void* erased, lua_State* L) { (*static_cast<const Body*>(erased))(L); }, &body);
        Run(job);
    }
    /// Raises the exception being handled as a Lua error.
    [[noreturn]] void Raise(lua_State* L, const std::exception& exception);

    /// Frees a slot of Lua's registry: at once on the main thread, else at the next `ReleaseDropped`.
    void Release(int slot) noexcept;
    void ReleaseDropped();

    LuaState::ModuleLoader moduleLoader;
    std::vector<const Module*> searchedModules;
    AdapterCache adapters;

private:
    struct Job {
        using Call = void (*)(const void* body, lua_State* L);

        Job(Call erasedCall, const void* erasedBody) : call(erasedCall), body(erasedBody) {}

        Call call;
        const void* body;
        std::exception_ptr thrown;
        std::string traceback;
    };

    /// The latest C++ exception that became a Lua error, to be recognised if no script catches it.
    struct Raised {
        std::string message;
        std::exception_ptr exception;
        bool isLuaError = false;
    };

    static int RunJob(lua_State* L);
    static int TraceError(lua_State* L);
    static void OnWarning(void* self, const char* piece, int isContinued);

    void Run(Job& job);
    [[noreturn]] void ThrowFailure(Job& job);
    void Settle() noexcept;
    void OnRetire(Object& object);

    std::weak_ptr<LuaState> state_;
    lua_State* main_;
    std::atomic<bool> open_ = true;
    /// The innermost call under way.
    Job* job_ = nullptr;
    Raised raised_;
    std::string unfinishedWarning_;
    std::vector<std::string> finalizerErrors_;

    std::mutex droppedMutex_;
    std::vector<int> dropped_;
};

/// The form in which every function of ours is given to Lua.
template <int (*Function)(lua_State*)>
int Guarded(lua_State* L) {
    try {
        return Function(L);
    } catch (const std::exception& exception) {
        Interpreter::Of(L).Raise(L, exception);
    }
}

/// Like `luaL_checkstack`, but it throws a `LuaError`, and so is safe outside `Protect`.
void ReserveStack(lua_State* L, int slots);

/// Empty for anything but a string, a number included.
std::string_view TextAt(lua_State* L, int index);
inline void PushText(lua_State* L, std::string_view text) { lua_pushlstring(L, text.data(), text.size()); }

}  // namespace platform::lua
