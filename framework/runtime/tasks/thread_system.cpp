#include "framework/runtime/tasks/thread_system.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <thread>

#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/runtime/scene_object_utils.h"
#include "framework/runtime/tasks/managed_thread_pool.h"
#include "framework/runtime/tasks/synchronization_context.h"
#include "platform/core/error.h"
#include "platform/core/thread.h"
#include "platform/core/thread_pool.h"
#include "platform/net/http.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace keln::ThreadSystem {
namespace {

struct State {
    std::atomic<bool> setUp = false;
    std::atomic<std::thread::id> mainThread{};
    std::atomic<bool> running = false;
    std::atomic<int64_t> pending = 0;
    /// Written once by `Setup`, then `placed`; read by any thread after it has seen `placed`.
    Ref<ManagedThreadPool> pool;
    std::atomic<bool> placed = false;
    /// Made by `Setup`, before `setUp` is published.
    std::shared_ptr<SynchronizationContext> mainThreadContext;
    std::shared_ptr<SynchronizationContext> background;
    /// What any thread reaches the workers through, in place of `pool`, whose object the main thread may free: set by
    /// `Setup`, cleared by the pool itself when it goes, under the writing side of `gate`.
    std::shared_mutex gate;
    ManagedThreadPool* workers = nullptr;
};

State& GetState() {
    // Never freed: workers lower the pending count until the exit handlers have joined them.
    static auto& state = *new State;
    return state;
}

Ref<ManagedThreadPool> PlacedPool() {
    const State& state = GetState();
    return state.placed.load(std::memory_order_acquire) ? state.pool : nullptr;
}

/// Called from a thread other than the main one before `Setup`, a hand-in must not make that thread the main one.
void SetUpFromMainThread() {
    if (!GetState().setUp.load(std::memory_order_acquire) && IsMainThread()) Setup();
}

}  // namespace

void Setup() {
    State& state = GetState();
    if (state.setUp.load(std::memory_order_acquire)) return;
    state.mainThreadContext = std::make_shared<MainThreadSynchronizationContext>();
    state.background = std::make_shared<BackgroundSynchronizationContext>();
    if (state.setUp.exchange(true, std::memory_order_acq_rel)) return;
    state.mainThread.store(std::this_thread::get_id(), std::memory_order_release);
    if (CurrentThreadName() != MAIN_THREAD) SetCurrentThreadName(MAIN_THREAD);
    ThreadPool::setMaxThreads(MAX_THREADS);
    if (Engine::quitRequested()) return;
    // The workers make HTTP calls, and must be gone before the library's exit handler runs.
    Http::Start();
    const Ref<ManagedThreadTaskArray> pool = SceneObjectUtils::longLiveObject()->AddComponent<ManagedThreadTaskArray>();
    state.pool = pool;
    pool->Work(THREAD_COUNT);
    {
        const std::unique_lock open(state.gate);
        state.workers = &*pool;
    }
    state.placed.store(true, std::memory_order_release);
    setIsRunning(true);
}

std::shared_ptr<IThreadTask> add_task(std::shared_ptr<IThreadTask> task) {
    SetUpFromMainThread();
    State& state = GetState();
    state.pending.fetch_add(1, std::memory_order_acq_rel);
    {
        const std::shared_lock passing(state.gate);
        if (state.workers) {
            state.workers->AddTask(task);
            return task;
        }
    }
    const bool queued = ThreadPool::Run([task] {
        try {
            task->Call();
        } catch (const std::exception& e) {
            GlobalLogger::Error(e);
        }
    });
    if (!queued) release_index();
    return task;
}

std::shared_ptr<IThreadTask> single_thread_task(std::shared_ptr<IThreadTask> task) {
    // Counted in as well, since every call counts itself out.
    GetState().pending.fetch_add(1, std::memory_order_acq_rel);
    task->Call();
    return task;
}

void release_index() { GetState().pending.fetch_sub(1, std::memory_order_acq_rel); }

bool isRunning() { return GetState().running.load(std::memory_order_acquire); }

void setIsRunning(bool running) { GetState().running.store(running, std::memory_order_release); }

bool isMainThread() {
    const State& state = GetState();
    if (!state.setUp.load(std::memory_order_acquire)) return IsMainThread();
    return state.mainThread.load(std::memory_order_acquire) == std::this_thread::get_id();
}

int32_t countTask() { return static_cast<int32_t>(GetState().pending.load(std::memory_order_acquire)); }

std::string GetRunningStatus() {
    State& state = GetState();
    const std::shared_lock passing(state.gate);
    return state.workers ? state.workers->GetStatus() : "null pool";
}

Ref<ManagedThreadPool> pool() { return PlacedPool(); }

std::shared_ptr<SynchronizationContext> MainThreadContext() {
    const State& state = GetState();
    return state.setUp.load(std::memory_order_acquire) ? state.mainThreadContext : nullptr;
}

std::shared_ptr<SynchronizationContext> Background() {
    const State& state = GetState();
    return state.setUp.load(std::memory_order_acquire) ? state.background : nullptr;
}

void Run(Action action) { add_task(Runner::Get(std::move(action), nullptr)); }

void Run(Ref<Object> obj, Action action) { add_task(Runner::Get(std::move(action), obj)); }

void RunClean(Action action) { add_task(Runner::NewInstance(std::move(action), nullptr)); }

namespace detail {

void LogFailure(const std::exception& e) {
    std::string text = e.what();
    if (const std::string stack = StackOf(e); !stack.empty()) text += "\r\n" + stack;
    GlobalLogger::Error(fmt::format("thread:{0} error\r\n{1}", CurrentThreadName(), text));
}

void Unplace(const ManagedThreadPool& pool) {
    State& state = GetState();
    const std::unique_lock close(state.gate);
    if (state.workers == &pool) state.workers = nullptr;
}

}  // namespace detail
}  // namespace keln::ThreadSystem
