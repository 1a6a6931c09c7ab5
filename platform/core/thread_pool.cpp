#include "platform/core/thread_pool.h"

#include <fmt/core.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/core/thread.h"

namespace platform::ThreadPool {
namespace {

struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Action> waiting;
    std::vector<Thread> threads;
    size_t running = 0;
    size_t limit = 2;
    bool shutDown = false;
};

State& GetState() {
    // Never freed, so that a task handed in while the process ends is refused in good order.
    static State& state = *[] {
        std::atexit(Shutdown);
        return new State;
    }();
    return state;
}

/// The task goes when this returns, outside the lock: what it has captured may call the pool as it goes.
void RunGuarded(Action task) { Log::Guard(nullptr, task); }

void Work(std::stop_token) {
    State& state = GetState();
    std::unique_lock lock(state.mutex);
    while (true) {
        state.changed.wait(lock,
                           [&] { return state.shutDown || (!state.waiting.empty() && state.running < state.limit); });
        if (state.shutDown) return;
        Action task = std::move(state.waiting.front());
        state.waiting.pop_front();

        ++state.running;
        lock.unlock();
        RunGuarded(std::move(task));
        lock.lock();
        --state.running;
    }
}

/// With the lock held.
void StartAndWakeThreads(State& state) {
    const size_t needed = std::min(state.running + state.waiting.size(), state.limit);
    while (!state.shutDown && state.threads.size() < needed) {
        state.threads.emplace_back(fmt::format("pool_{}", state.threads.size()), &Work);
    }
    state.changed.notify_all();
}

}  // namespace

bool Run(Action task) {
    State& state = GetState();
    const std::lock_guard lock(state.mutex);
    if (state.shutDown) return false;
    state.waiting.push_back(std::move(task));
    StartAndWakeThreads(state);
    return true;
}

void setMaxThreads(int count) {
    if (count < 1) throw OutOfRangeError(fmt::format("The thread pool cannot work with {} threads.", count));
    State& state = GetState();
    const std::lock_guard lock(state.mutex);
    state.limit = count;
    StartAndWakeThreads(state);
}

void Shutdown() {
    // Both go after the lock has: the dropped tasks first, then the threads, which are joined.
    std::vector<Thread> threads;
    std::deque<Action> dropped;

    State& state = GetState();
    const std::lock_guard lock(state.mutex);
    state.shutDown = true;
    threads.swap(state.threads);
    dropped.swap(state.waiting);
    state.changed.notify_all();
}

}  // namespace platform::ThreadPool
