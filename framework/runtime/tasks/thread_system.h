#pragma once

#include <fmt/format.h>

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <typeinfo>

#include "framework/foundation/containers/object_pool.h"
#include "framework/foundation/containers/shared_instance.h"
#include "framework/foundation/vocabulary.h"
#include "platform/core/delegate.h"

namespace keln {

/// One piece of work for a worker thread.
class IThreadTask {
public:
    virtual ~IThreadTask() = default;
    virtual void Call() = 0;
    /// What the status of a pool shows of it: by default its type.
    virtual std::string ToString() const { return detail::TypeName(typeid(*this)); }
};

class ManagedThreadPool;
class SynchronizationContext;

/// Runs plain actions off the main thread, on seven named workers ("_background_thread_0__" to "_6__") that take
/// their tasks in turn, each at most one batch every 5 ms. An action may name a host object, and is skipped when that
/// is destroyed before a worker reaches it. An exception inside an action is logged and stops nothing.
///
/// Nothing comes back from here: results return to the main thread through `CoroutineTask::BackMainThread`, or through
/// flags that main-thread tasks poll. Any thread may hand work in; `Setup` belongs to the main thread.
namespace ThreadSystem {

inline constexpr int32_t MIN_THREADS = 1;
inline constexpr int32_t MAX_THREADS = 2;
inline constexpr std::string_view MAIN_THREAD = "main";
inline constexpr int32_t THREAD_COUNT = 7;

/// Once, on the main thread: records it as the main thread and names it, holds the platform's thread pool to one or
/// two threads and, unless the engine is quitting, places the workers on the long-lived object. The first hand-in
/// from the main thread does it too; one from another thread before that goes to the platform's pool.
void Setup();

/// Hands a task in: to the workers while they are placed and alive, else to the platform's pool. Every form of `Run`
/// ends here. Returns `task`.
std::shared_ptr<IThreadTask> add_task(std::shared_ptr<IThreadTask> task);
/// Runs the task on the calling thread. Returns `task`.
std::shared_ptr<IThreadTask> single_thread_task(std::shared_ptr<IThreadTask> task);
/// The task has ended: the pending count falls by one.
void release_index();

bool isRunning();
void setIsRunning(bool running);
/// The thread that `Setup` ran on; before it, the platform's main thread.
bool isMainThread();
/// Tasks handed in and not yet finished.
int32_t countTask();
/// The workers' status, or "null pool" when none are alive.
std::string GetRunningStatus();
/// The workers' component, or null.
Ref<ManagedThreadPool> pool();
/// The main thread's context and a plain background one, for game code; null before `Setup`.
std::shared_ptr<SynchronizationContext> MainThreadContext();
std::shared_ptr<SynchronizationContext> Background();

namespace detail {

template <class T>
std::string ArgumentText(const T& value) {
    if constexpr (fmt::is_formattable<T>::value) {
        return fmt::format("{}", value);
    } else {
        return TextOf(value);
    }
}

/// "thread:{name} error\r\n{exception}", through the framework's log.
void LogFailure(const std::exception& e);
/// Main thread, first thing when `pool` goes: hand-ins stop reaching it, once those under way have ended.
void Unplace(const ManagedThreadPool& pool);

}  // namespace detail

/// An action with its arguments and optional host, wrapped for a worker. Those of `Run` come from a pool of their
/// arity and go back to it after their call; those of `RunClean` are made fresh and left to their last owner.
template <class... Args>
class RunnerOf final : public IThreadTask, public std::enable_shared_from_this<RunnerOf<Args...>> {
public:
    using Callback = Delegate<void(Args...)>;

    /// `obj` counts as a host only when it is alive now.
    static std::shared_ptr<RunnerOf> Get(Callback action, Ref<Object> obj, Args... args) {
        std::shared_ptr<RunnerOf> runner = pool().Get();
        runner->Set(std::move(action), obj, std::move(args)...);
        runner->_from_pool = true;
        return runner;
    }
    static std::shared_ptr<RunnerOf> NewInstance(Callback action, Ref<Object> obj, Args... args) {
        auto runner = std::make_shared<RunnerOf>();
        runner->Set(std::move(action), obj, std::move(args)...);
        runner->_from_pool = false;
        return runner;
    }

    /// Skips the action when its host has died since; logs an exception; then lowers the pending count and releases.
    void Call() override {
        if (!_require_host || _host) {
            try {
                if (_args) std::apply(_action, *_args);
            } catch (const std::exception& e) {
                detail::LogFailure(e);
            }
        }
        release_index();
        release();
    }

    /// A pooled runner forgets its action, host and arguments and goes back to its pool.
    void release() {
        if (!_from_pool) return;
        _action = nullptr;
        _host = nullptr;
        _require_host = false;
        _args.reset();
        _from_pool = false;
        pool().Release(this->shared_from_this());
    }

    /// "{action}({arguments})".
    std::string ToString() const override {
        std::string text = TextOf(_action) + "(";
        if (_args) {
            std::apply(
                [&](const Args&... args) {
                    bool first = true;
                    ((text += (first ? "" : ", ") + detail::ArgumentText(args), first = false), ...);
                },
                *_args);
        }
        return text + ")";
    }

    bool fromPool() const { return _from_pool; }

    /// One pool for each arity and set of types in the process.
    static ObjectPool<RunnerOf>& pool() { return SharedInstanceOf<ObjectPool<RunnerOf>>(); }

private:
    void Set(Callback action, Ref<Object> obj, Args... args) {
        _action = std::move(action);
        _host = obj;
        _require_host = static_cast<bool>(obj);
        _args.emplace(std::move(args)...);
    }

    Callback _action;
    bool _require_host = false;
    Ref<Object> _host;
    bool _from_pool = false;
    std::optional<std::tuple<Args...>> _args;
};

using Runner = RunnerOf<>;

void Run(Action action);
void Run(Ref<Object> obj, Action action);
/// Never pooled.
void RunClean(Action action);

template <class F, class... Args>
requires(sizeof...(Args) >= 1 && sizeof...(Args) <= 4 && std::invocable<F&, Args&...>) void Run(F action,
                                                                                                Args... args) {
    add_task(RunnerOf<Args...>::Get(std::move(action), nullptr, std::move(args)...));
}

template <class F, class... Args>
requires(sizeof...(Args) >= 1 && sizeof...(Args) <= 4 && std::invocable<F&, Args&...>) void Run(Ref<Object> h, F action,
                                                                                                Args... args) {
    add_task(RunnerOf<Args...>::Get(std::move(action), h, std::move(args)...));
}

}  // namespace ThreadSystem
}  // namespace keln
