#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/runtime/tasks/thread_system.h"
#include "platform/core/auto_reset_event.h"
#include "platform/core/thread.h"
#include "platform/scene/component.h"

namespace keln {

/// Worker threads as a component of a scene object. Destroying the component stops the workers, each after its
/// current task, and waits for them; so do the process's exit handlers for a component that is never destroyed.
/// `AddTask` and the counts may be used from any thread; the rest belongs to the main thread.
class ManagedThreadPool : public Component {
public:
    virtual void AddTask(std::shared_ptr<IThreadTask> t) = 0;
    virtual int32_t countTasks() const = 0;
    virtual std::string GetStatus() const = 0;
    /// Starts `cnt` workers, ids 0 to `cnt` − 1, and returns how many there are.
    virtual int32_t Work(int32_t cnt) = 0;
    /// The workers end after their current task; a batch under way is dropped.
    virtual void Stop() = 0;

    /// The threads, shared with the exit handlers that join those of a component nobody destroyed.
    struct Threads {
        std::atomic<bool> stopped = false;
        std::vector<Thread> threads;

        void StopAndJoin();
    };

protected:
    ManagedThreadPool();
    /// Sets `ThreadSystem::isRunning` to false, stops the workers and waits for them.
    void Dismantle() override;

    /// Runs `body` on a new thread named "_background_thread_{id}__".
    void StartThread(int32_t id, Delegate<void(std::stop_token)> body);

    const std::shared_ptr<Threads> _threads;
};

/// The workers that `ThreadSystem` places: each has a list of its own, and tasks go to them in turn. A worker takes
/// its whole list at most every 5 ms, sleeping 1 ms between looks, and runs it outside its lock.
class ManagedThreadTaskArray final : public ManagedThreadPool {
public:
    ~ManagedThreadTaskArray() override;

    void AddTask(std::shared_ptr<IThreadTask> t) override;
    int32_t countTasks() const override;
    /// "total : {n} \r\n", then "thread [{id}], {waiting and running} \r\n" for each worker.
    std::string GetStatus() const override;
    int32_t Work(int32_t cnt) override;
    void Stop() override;

    /// One worker: the tasks handed to it, and the batch it runs.
    class task_worker {
    public:
        task_worker(ManagedThreadTaskArray& me, int32_t workerId) : _me(me), id(workerId) {}

        void Add(std::shared_ptr<IThreadTask> runner);
        /// The tasks waiting and running.
        int32_t Size() const;
        void Start();

    private:
        void Loop(std::stop_token stop);

        ManagedThreadTaskArray& _me;
        mutable std::mutex _root;
        std::vector<std::shared_ptr<IThreadTask>> _sharedList;
        /// The worker's own: only its thread touches it.
        std::vector<std::shared_ptr<IThreadTask>> _safeList;
        std::atomic<int32_t> _running = 0;
        bool _started = false;

    public:
        const int32_t id;
        /// Milliseconds between batches.
        const int32_t _sleep = 5;
    };

private:
    /// The hand-out counter of the process: the first task goes to worker 1.
    static std::atomic<int32_t>& task_idx();

    std::vector<std::unique_ptr<task_worker>> _workers;
    int32_t _cnt_threads = 0;
};

/// Workers that share one queue and wait on a signal for work. Script code may place it; the system does not.
class ManagedThreadTaskQueue final : public ManagedThreadPool {
public:
    ~ManagedThreadTaskQueue() override;

    void AddTask(std::shared_ptr<IThreadTask> t) override;
    /// Those queued and those being run.
    int32_t countTasks() const override;
    /// "total : {n} \r\n", then "thread [{id}], {task being run} \r\n" for each worker.
    std::string GetStatus() const override;
    int32_t Work(int32_t cnt) override;
    void Stop() override;

private:
    struct task_worker {
        int32_t id;
        /// Under `_locker`.
        std::shared_ptr<IThreadTask> task;
    };

    void Loop(task_worker& worker, std::stop_token stop);

    mutable std::mutex _locker;
    bool _stoped = false;
    AutoResetEvent _condition;
    std::deque<std::shared_ptr<IThreadTask>> _queue;
    std::vector<std::unique_ptr<task_worker>> _workers;
};

}  // namespace keln
