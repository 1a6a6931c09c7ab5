#include "framework/runtime/tasks/managed_thread_pool.h"

#include <fmt/format.h>

#include <chrono>
#include <thread>

#include "platform/core/thread_pool.h"

namespace keln {
namespace {

/// The threads of every pool, joined when the process ends: a component on the long-lived object is never destroyed,
/// and its workers must not outlive the state that their tasks use.
class ExitJoin {
public:
    static ExitJoin& Get() {
        static ExitJoin join;
        return join;
    }

    void Add(std::weak_ptr<ManagedThreadPool::Threads> threads) {
        const std::lock_guard lock(mutex_);
        std::erase_if(all_, [](const auto& entry) { return entry.expired(); });
        all_.push_back(std::move(threads));
    }

    ~ExitJoin() {
        for (const auto& entry : all_) {
            if (const auto threads = entry.lock()) threads->StopAndJoin();
        }
    }

private:
    std::mutex mutex_;
    std::vector<std::weak_ptr<ManagedThreadPool::Threads>> all_;
};

/// A task that reaches a pool that has just been stopped still runs, so that the pending count falls.
void RunElsewhere(std::shared_ptr<IThreadTask> task) {
    const bool queued = ThreadPool::Run([task] {
        try {
            task->Call();
        } catch (const std::exception& e) {
            GlobalLogger::Error(e);
        }
    });
    if (!queued) ThreadSystem::release_index();
}

/// A task of our own catches what its action throws; any other is caught here, so that its worker goes on.
void CallGuarded(IThreadTask& task) {
    try {
        task.Call();
    } catch (const std::exception& e) {
        ThreadSystem::detail::LogFailure(e);
    }
}

std::string WorkerName(int32_t id) { return fmt::format("_background_thread_{0}__", id); }

}  // namespace

void ManagedThreadPool::Threads::StopAndJoin() {
    stopped = true;
    for (Thread& thread : threads) thread.RequestStop();
    for (Thread& thread : threads) thread.Join();
}

ManagedThreadPool::ManagedThreadPool() : _threads(std::make_shared<Threads>()) { ExitJoin::Get().Add(_threads); }

void ManagedThreadPool::Dismantle() {
    ThreadSystem::detail::Unplace(*this);
    ThreadSystem::setIsRunning(false);
    Stop();
    _threads->StopAndJoin();
    Component::Dismantle();
}

void ManagedThreadPool::StartThread(int32_t id, Delegate<void(std::stop_token)> body) {
    _threads->threads.emplace_back(WorkerName(id), std::move(body), ThreadPriority::Normal);
}

// The task array.

std::atomic<int32_t>& ManagedThreadTaskArray::task_idx() {
    static std::atomic<int32_t> counter = 0;
    return counter;
}

ManagedThreadTaskArray::~ManagedThreadTaskArray() { _threads->StopAndJoin(); }

int32_t ManagedThreadTaskArray::Work(int32_t cnt) {
    _cnt_threads = cnt;
    for (int32_t id = 0; id < cnt; ++id) {
        _workers.push_back(std::make_unique<task_worker>(*this, id));
        _workers.back()->Start();
    }
    return static_cast<int32_t>(_workers.size());
}

void ManagedThreadTaskArray::AddTask(std::shared_ptr<IThreadTask> t) {
    if (_threads->stopped || _workers.empty()) {
        RunElsewhere(std::move(t));
        return;
    }
    // Unsigned, so that a counter that wraps still picks a worker.
    const auto turn = static_cast<uint32_t>(task_idx().fetch_add(1, std::memory_order_relaxed) + 1u);
    _workers[turn % _workers.size()]->Add(std::move(t));
}

int32_t ManagedThreadTaskArray::countTasks() const {
    int32_t total = 0;
    for (const auto& worker : _workers) total += worker->Size();
    return total;
}

std::string ManagedThreadTaskArray::GetStatus() const {
    std::string text = fmt::format("total : {0} \r\n", countTasks());
    for (const auto& worker : _workers) text += fmt::format("thread [{0}], {1} \r\n", worker->id, worker->Size());
    return text;
}

void ManagedThreadTaskArray::Stop() { _threads->stopped = true; }

void ManagedThreadTaskArray::task_worker::Add(std::shared_ptr<IThreadTask> runner) {
    const std::lock_guard lock(_root);
    _sharedList.push_back(std::move(runner));
}

int32_t ManagedThreadTaskArray::task_worker::Size() const {
    const std::lock_guard lock(_root);
    return static_cast<int32_t>(_sharedList.size()) + _running.load(std::memory_order_relaxed);
}

void ManagedThreadTaskArray::task_worker::Start() {
    if (std::exchange(_started, true)) return;
    _me.StartThread(id, {[this](std::stop_token stop) { Loop(std::move(stop)); }});
}

void ManagedThreadTaskArray::task_worker::Loop(std::stop_token stop) {
    using Clock = std::chrono::steady_clock;
    const auto pause = std::chrono::milliseconds(_sleep);
    const ManagedThreadPool::Threads& threads = *_me._threads;
    // Real time, on purpose: this paces the worker, and a test that drives the game's clocks must not stall it.
    Clock::time_point batchTaken = Clock::now();
    while (!threads.stopped && !stop.stop_requested()) {
        if (_sleep > 0 && Clock::now() - batchTaken < pause) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        batchTaken = Clock::now();
        {
            const std::lock_guard lock(_root);
            std::swap(_sharedList, _safeList);
            _running.store(static_cast<int32_t>(_safeList.size()), std::memory_order_relaxed);
        }
        for (std::shared_ptr<IThreadTask>& task : _safeList) {
            if (threads.stopped || stop.stop_requested()) break;
            const std::shared_ptr<IThreadTask> running = std::move(task);
            CallGuarded(*running);
            _running.fetch_sub(1, std::memory_order_relaxed);
        }
        _safeList.clear();
        _running.store(0, std::memory_order_relaxed);
    }
}

// The task queue.

ManagedThreadTaskQueue::~ManagedThreadTaskQueue() { _threads->StopAndJoin(); }

int32_t ManagedThreadTaskQueue::Work(int32_t cnt) {
    for (int32_t id = 0; id < cnt; ++id) {
        _workers.push_back(std::make_unique<task_worker>(task_worker{id, nullptr}));
        task_worker& worker = *_workers.back();
        StartThread(id, {[this, &worker](std::stop_token stop) { Loop(worker, std::move(stop)); }});
    }
    return static_cast<int32_t>(_workers.size());
}

void ManagedThreadTaskQueue::AddTask(std::shared_ptr<IThreadTask> t) {
    {
        const std::lock_guard lock(_locker);
        if (_stoped) {
            RunElsewhere(std::move(t));
            return;
        }
        _queue.push_back(std::move(t));
    }
    _condition.Set();
}

int32_t ManagedThreadTaskQueue::countTasks() const {
    const std::lock_guard lock(_locker);
    int32_t total = static_cast<int32_t>(_queue.size());
    for (const auto& worker : _workers) total += worker->task ? 1 : 0;
    return total;
}

std::string ManagedThreadTaskQueue::GetStatus() const {
    std::string text = fmt::format("total : {0} \r\n", countTasks());
    const std::lock_guard lock(_locker);
    for (const auto& worker : _workers) {
        text += fmt::format("thread [{0}], {1} \r\n", worker->id, worker->task ? worker->task->ToString() : "");
    }
    return text;
}

void ManagedThreadTaskQueue::Stop() {
    {
        const std::lock_guard lock(_locker);
        _stoped = true;
    }
    // The stop request wakes every waiting worker; a signal would let only one through.
    _threads->stopped = true;
    for (Thread& thread : _threads->threads) thread.RequestStop();
}

void ManagedThreadTaskQueue::Loop(task_worker& worker, std::stop_token stop) {
    while (!stop.stop_requested()) {
        std::shared_ptr<IThreadTask> task;
        {
            const std::lock_guard lock(_locker);
            if (_stoped) return;
            if (!_queue.empty()) {
                task = std::move(_queue.front());
                _queue.pop_front();
                worker.task = task;
            }
        }
        if (!task) {
            _condition.Wait(stop);
            continue;
        }
        CallGuarded(*task);
        const std::lock_guard lock(_locker);
        worker.task = nullptr;
    }
}

}  // namespace keln
