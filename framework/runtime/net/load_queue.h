#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/runtime/net/file_requests.h"
#include "framework/runtime/net/request.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "platform/core/error.h"

namespace keln {

/// One slot of a queue: it runs one request at a time, three attempts at most, one second of unscaled time apart.
/// Main thread.
class LoadUnit {
public:
    /// Hears that the unit has ended its request, whatever happened; the queue releases it then.
    SimpleEvent<std::shared_ptr<LoadUnit>> onDone;
    std::shared_ptr<Request> request;

    /// Steps the request's attempts as a main-thread task, whose first step runs now.
    void Start(const std::shared_ptr<LoadUnit>& self);
    /// Forgets the request and the handler, and stops the task; a routine waiting between attempts ends at its next
    /// step without calling anyone.
    void Clear();
    void CancelTask();

    static constexpr int kAttempts = 3;
    static constexpr double kRetrySeconds = 1.0;

private:
    static Routine Run(std::shared_ptr<LoadUnit> self, std::shared_ptr<Request> request);

    std::shared_ptr<CoroutineTask> _task;
    /// Tells a task started later from the one whose start is being returned from, and a routine from a cleared unit.
    uint64_t _generation = 0;
};

/// The idle units: the first `_index` entries, used as a stack.
class IdlePool {
public:
    explicit IdlePool(int32_t max);
    /// The one released last, or null.
    std::shared_ptr<LoadUnit> Pop();
    void Push(std::shared_ptr<LoadUnit> unit);
    int32_t count() const { return _index; }
    const std::vector<std::shared_ptr<LoadUnit>>& units() const { return _units; }
    /// "idles [{idle}/{all}]".
    std::string ToString() const;

private:
    std::vector<std::shared_ptr<LoadUnit>> _units;
    int32_t _index;
};

/// The running units in start order.
class RunningPool {
public:
    explicit RunningPool(int32_t max) : _max(max) {}
    /// Refused with an error line when more than the maximum run already.
    bool Add(std::shared_ptr<LoadUnit> unit);
    void Remove(const std::shared_ptr<LoadUnit>& unit);
    int32_t count() const { return static_cast<int32_t>(_units.size()); }
    int32_t max() const { return _max; }
    const std::vector<std::shared_ptr<LoadUnit>>& units() const { return _units; }
    /// "runnig [{running}/{max}]".
    std::string ToString() const;

private:
    std::vector<std::shared_ptr<LoadUnit>> _units;
    int32_t _max;
};

/// The waiting requests, oldest first, and by url.
class RequestPool {
public:
    void Add(std::shared_ptr<Request> request);
    /// The oldest, or null.
    std::shared_ptr<Request> Take();
    /// A waiting request that may serve `request`, or null.
    std::shared_ptr<Request> FindShared(const Request& request) const;
    void Clear();
    int32_t count() const { return static_cast<int32_t>(_queue.size()); }
    /// "waiting [{count}]".
    std::string ToString() const;

private:
    std::deque<std::shared_ptr<Request>> _queue;
    std::unordered_multimap<std::string, std::shared_ptr<Request>> _map;
};

/// Runs requests on a fixed number of units, oldest first, and merges a request into an equal one that waits or
/// runs. Units are made with the queue and live as long as it. Make it shared: its units call back into it. Main
/// thread.
///
///     auto queue = LoadQueue::Create(20);
///     auto page = queue->Load<Req_Json, Req_Json>(request, OnPage, true);
class LoadQueue : public std::enable_shared_from_this<LoadQueue> {
public:
    explicit LoadQueue(int32_t maxConnect = 5);
    ~LoadQueue();
    LoadQueue(const LoadQueue&) = delete;
    LoadQueue& operator=(const LoadQueue&) = delete;
    static std::shared_ptr<LoadQueue> Create(int32_t maxConnect = 5) { return std::make_shared<LoadQueue>(maxConnect); }

    /// Enqueues, and gives the request that will run: this one, or the one it was merged into, which is then
    /// disposed. Null when that is of another kind.
    template <class T>
    std::shared_ptr<T> Load(std::shared_ptr<Request> req, bool startImmediatorly = false) {
        std::shared_ptr<T> running = std::dynamic_pointer_cast<T>(Enqueue(std::move(req)));
        if (startImmediatorly) Start();
        return running;
    }
    /// The same, but the request that will run must be a `TReq`, or a `ConversionError` is thrown. The callback, if
    /// any, is added to its events.
    template <class T, class TReq>
    std::shared_ptr<TReq> Load(std::shared_ptr<Request> req, typename RequestOf<T, TReq>::DownloadCallback callback,
                               bool startImmediatorly) {
        std::shared_ptr<TReq> running = std::dynamic_pointer_cast<TReq>(Enqueue(std::move(req)));
        if (!running) throw ConversionError("the request for that url is of another kind");
        if (callback) running->events.AddListener(callback);
        if (startImmediatorly) Start();
        return running;
    }
    /// Enqueues without starting; `complete`, if any, listens to the request that will run.
    std::shared_ptr<Req_AssetFile> LoadAsset(std::shared_ptr<Req_AssetFile> req, Req_AssetFile::Listener complete);

    /// Starts waiting requests while units are free. A request that ends at once frees its unit for the next one
    /// within this call, without a call deeper for each.
    void Start();
    /// Drops the waiting requests, which never end; running ones go on.
    void ClearRequest();
    bool Empty() const;

    const IdlePool& idles() const { return _idles; }
    const RunningPool& running() const { return _running; }
    const RequestPool& waiting() const { return _waiting; }

    /// Non-template core of every `Load`: the request that will run.
    std::shared_ptr<Request> Enqueue(std::shared_ptr<Request> req);

private:
    bool StartOne();
    /// Starts one more, or every one that can start, unless a start is under way, which then does it.
    void Pump(bool all);
    void Release(std::shared_ptr<LoadUnit> unit);

    IdlePool _idles;
    RunningPool _running;
    RequestPool _waiting;
    bool _pumping = false;
    bool _startAll = false;
    int32_t _startCredits = 0;
};

}  // namespace keln
