#include "framework/runtime/tasks/coroutine_task.h"

#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/scope_exit.h"
#include "platform/device/frame_time.h"

namespace keln {
namespace {

struct State {
    std::vector<std::shared_ptr<CoroutineTask>> tasks;
    bool updating = false;
    std::mutex mainThreadLock;
    /// Handed back and not yet taken, under `mainThreadLock`.
    std::vector<Action> pending;
    /// The batch being run; its storage is kept, so an idle frame allocates nothing.
    std::vector<Action> running;
    bool runningBack = false;
};

State& GetState() {
    // Never freed: worker threads may still hand actions back while the process ends.
    static auto& state = *new State;
    return state;
}

void DropDone(State& state) {
    std::erase_if(state.tasks, [](const std::shared_ptr<CoroutineTask>& task) { return task->isDone(); });
}

void RunHandedBack(State& state) {
    // An action that runs a frame step of its own must not take the batch from under this one.
    if (state.runningBack) return;
    {
        const std::lock_guard lock(state.mainThreadLock);
        std::swap(state.pending, state.running);
    }
    state.runningBack = true;
    size_t next = 0;
    // Those behind an action that throws run next frame, ahead of any handed back meanwhile.
    const ScopeExit end([&] {
        if (next < state.running.size()) {
            const std::lock_guard lock(state.mainThreadLock);
            state.pending.insert(state.pending.begin(), std::make_move_iterator(state.running.begin() + next),
                                 std::make_move_iterator(state.running.end()));
        }
        state.running.clear();
        state.runningBack = false;
    });
    while (next < state.running.size()) {
        const Action action = std::move(state.running[next++]);
        action();
    }
}

Routine WaitUnscaled(float duration) {
    const double start = Time::unscaledTime();
    while (Time::unscaledTime() - start < duration) co_yield Wait::Frame();
}

}  // namespace

CoroutineTask::CoroutineTask(Ref<Object> owner, Routine run, LifeMode mode)
    : _owner(owner), _requireOwner(static_cast<bool>(owner)), _process(std::move(run)), _life(mode) {}

std::shared_ptr<CoroutineTask> CoroutineTask::StartCoroutine(Ref<Object> owner, Routine run, LifeMode mode) {
    auto task = std::make_shared<CoroutineTask>(owner, std::move(run), mode);
    task->Step();
    if (task->_done) return nullptr;
    GetState().tasks.push_back(task);
    return task;
}

std::shared_ptr<CoroutineTask> CoroutineTask::StartCoroutine(Routine run) {
    return StartCoroutine(nullptr, std::move(run), LifeMode::LongLife);
}

std::shared_ptr<CoroutineTask> CoroutineTask::StartCoroutine(Ref<Object> owner, Routine run) {
    return StartCoroutine(owner, std::move(run), LifeMode::LongLife);
}

std::shared_ptr<CoroutineTask> CoroutineTask::StartCoroutine(Routine run, LifeMode mode) {
    return StartCoroutine(nullptr, std::move(run), mode);
}

void CoroutineTask::StopCoroutine(LifeMode life) {
    State& state = GetState();
    for (const std::shared_ptr<CoroutineTask>& task : state.tasks) {
        if (task->_life == life) task->_done = true;
    }
    if (!state.updating) DropDone(state);
}

void CoroutineTask::Update() {
    State& state = GetState();
    {
        state.updating = true;
        const ScopeExit end([&] {
            DropDone(state);
            state.updating = false;
        });
        DropDone(state);
        // The length is read anew each time: a task started during the pass gets its second step in it too.
        for (size_t index = 0; index < state.tasks.size(); ++index) {
            const std::shared_ptr<CoroutineTask> task = state.tasks[index];
            task->Step();
        }
    }
    RunHandedBack(state);
}

Routine CoroutineTask::Delay(float duration) { return WaitUnscaled(duration); }

void CoroutineTask::BackMainThread(Action a) {
    State& state = GetState();
    const std::lock_guard lock(state.mainThreadLock);
    state.pending.push_back(std::move(a));
}

void CoroutineTask::Step() {
    if (_done) return;
    if (_requireOwner && !_owner) {
        _done = true;
        return;
    }
    if (!_process || _stepping) return;
    bool more = false;
    _stepping = true;
    try {
        more = _process.Step();
    } catch (...) {
        _stepping = false;
        _done = true;
        throw;
    }
    _stepping = false;
    if (!more) {
        // Not running any more, so its frame may go.
        _process = Routine();
        _done = true;
    }
}

}  // namespace keln
