#include "framework/runtime/net/load_queue.h"

#include <fmt/format.h>

#include <algorithm>

#include "framework/foundation/runtime/global_logger.h"
#include "platform/core/scope_exit.h"
#include "platform/device/frame_time.h"

namespace keln {
namespace {

/// Disposes a runner however its attempt ends, also when the routine is dropped half-way.
struct RunnerHold {
    explicit RunnerHold(std::shared_ptr<ILoadRunner> held) : runner(std::move(held)) {}
    RunnerHold(const RunnerHold&) = delete;
    ~RunnerHold() {
        if (runner) runner->Dispose();
    }
    std::shared_ptr<ILoadRunner> runner;
};

void Report(Request& request, const ILoadRunner& runner) {
    request.OnProgress(static_cast<float>(runner.byteLoaded()), static_cast<float>(runner.byteTotal()));
}

}  // namespace

void LoadUnit::Start(const std::shared_ptr<LoadUnit>& self) {
    if (request->progressBar()) request->progressBar()->Add(request);
    CancelTask();
    const uint64_t generation = ++_generation;
    std::shared_ptr<CoroutineTask> task = CoroutineTask::StartCoroutine(Run(self, request));
    // The first step may have ended the request and handed the unit to another one already.
    if (_generation == generation) _task = std::move(task);
}

void LoadUnit::Clear() {
    request.reset();
    onDone.RemoveAllListeners();
    // A routine between attempts holds no task handle to cancel; it sees this and ends.
    ++_generation;
    CancelTask();
}

void LoadUnit::CancelTask() {
    if (const std::shared_ptr<CoroutineTask> task = std::exchange(_task, nullptr)) task->Cancel();
}

Routine LoadUnit::Run(std::shared_ptr<LoadUnit> self, std::shared_ptr<Request> request) {
    // Cleared since: its queue is gone, and nobody is called any more.
    const uint64_t generation = self->_generation;
    const auto cleared = [&] { return self->_generation != generation; };
    bool ended = false;
    // The unit is released however the routine leaves, or its slot would be lost for good; but only once, as by
    // then it may serve another request.
    const auto end = [&] {
        if (std::exchange(ended, true)) return;
        self->onDone.Invoke(self);
    };
    try {
        for (int attempt = 0;; ++attempt) {
            const RunnerHold hold(request->CreateRunner());
            ILoadRunner& runner = *hold.runner;
            Routine steps = runner.Start();
            while (steps.Step()) {
                Report(*request, runner);
                co_yield Wait::Frame();
            }
            Report(*request, runner);
            self->_task.reset();

            if (!runner.error()) {
                end();
                co_return;
            }
            if (attempt < kAttempts - 1 && !runner.fatal()) {
                GlobalLogger::Warn(fmt::format("Loading warn: retry={0}\r\n", attempt + 1) + "url=" + request->url);
                const double noted = Time::unscaledTime();
                while (Time::unscaledTime() - noted < kRetrySeconds) {
                    co_yield Wait::Frame();
                    if (cleared()) co_return;
                }
                continue;
            }
            GlobalLogger::Error("Loading error: url=" + request->url + ", all retry complete");
            try {
                request->OnError();
            } catch (...) {
                end();
                throw;
            }
            end();
            co_return;
        }
    } catch (...) {
        end();
        throw;
    }
}

IdlePool::IdlePool(int32_t max) : _index(std::max(max, 0)) {
    _units.reserve(_index);
    for (int32_t unit = 0; unit < _index; ++unit) _units.push_back(std::make_shared<LoadUnit>());
}

std::shared_ptr<LoadUnit> IdlePool::Pop() {
    if (_index == 0) return nullptr;
    return _units[--_index];
}

void IdlePool::Push(std::shared_ptr<LoadUnit> unit) {
    if (_index < std::ssize(_units)) _units[_index++] = std::move(unit);
}

std::string IdlePool::ToString() const { return fmt::format("idles [{0}/{1}]", _index, _units.size()); }

bool RunningPool::Add(std::shared_ptr<LoadUnit> unit) {
    if (count() > _max) {
        GlobalLogger::Error(fmt::format("Loaderpool reach the maxsize of{0}", _max));
        return false;
    }
    _units.push_back(std::move(unit));
    return true;
}

void RunningPool::Remove(const std::shared_ptr<LoadUnit>& unit) { std::erase(_units, unit); }

std::string RunningPool::ToString() const { return fmt::format("runnig [{0}/{1}]", count(), _max); }

void RequestPool::Add(std::shared_ptr<Request> request) {
    _map.emplace(request->uniqueId(), request);
    _queue.push_back(std::move(request));
}

std::shared_ptr<Request> RequestPool::Take() {
    if (_queue.empty()) return nullptr;
    std::shared_ptr<Request> oldest = std::move(_queue.front());
    _queue.pop_front();
    auto [first, last] = _map.equal_range(oldest->uniqueId());
    for (auto entry = first; entry != last; ++entry) {
        if (entry->second == oldest) {
            _map.erase(entry);
            break;
        }
    }
    return oldest;
}

std::shared_ptr<Request> RequestPool::FindShared(const Request& request) const {
    auto [first, last] = _map.equal_range(request.uniqueId());
    for (auto entry = first; entry != last; ++entry) {
        if (entry->second->ShareRequest(request)) return entry->second;
    }
    return nullptr;
}

void RequestPool::Clear() {
    _queue.clear();
    _map.clear();
}

std::string RequestPool::ToString() const { return fmt::format("waiting [{0}]", count()); }

LoadQueue::LoadQueue(int32_t maxConnect) : _idles(maxConnect), _running(maxConnect) {}

LoadQueue::~LoadQueue() {
    for (const std::shared_ptr<LoadUnit>& unit : _idles.units()) unit->Clear();
    for (const std::shared_ptr<LoadUnit>& unit : _running.units()) unit->Clear();
}

std::shared_ptr<Request> LoadQueue::Enqueue(std::shared_ptr<Request> req) {
    if (!req) throw ArgumentError("a queue cannot load a null request");
    for (const std::shared_ptr<LoadUnit>& unit : _running.units()) {
        if (unit->request && unit->request->ShareRequest(*req)) {
            if (unit->request != req) req->Dispose();
            return unit->request;
        }
    }
    if (std::shared_ptr<Request> waiting = _waiting.FindShared(*req)) {
        if (waiting != req) req->Dispose();
        return waiting;
    }
    if (req->progressBar()) req->progressBar()->Add(req);
    _waiting.Add(req);
    return req;
}

std::shared_ptr<Req_AssetFile> LoadQueue::LoadAsset(std::shared_ptr<Req_AssetFile> req,
                                                    Req_AssetFile::Listener complete) {
    std::shared_ptr<Req_AssetFile> running = std::dynamic_pointer_cast<Req_AssetFile>(Enqueue(std::move(req)));
    if (running && complete) running->AddListener(complete);
    return running;
}

void LoadQueue::Start() { Pump(true); }

void LoadQueue::ClearRequest() { _waiting.Clear(); }

bool LoadQueue::Empty() const { return _running.count() == 0 && _waiting.count() == 0; }

bool LoadQueue::StartOne() {
    if (_waiting.count() == 0 || _idles.count() == 0 || _running.count() >= _running.max()) return false;
    std::shared_ptr<Request> request = _waiting.Take();
    std::shared_ptr<LoadUnit> unit = _idles.Pop();
    unit->request = std::move(request);
    const SimpleEvent<std::shared_ptr<LoadUnit>>::Listener handler(shared_from_this(), &LoadQueue::Release);
    unit->onDone.AddListener(handler);
    if (!_running.Add(unit)) {
        unit->Clear();
        _idles.Push(unit);
        return false;
    }
    unit->Start(unit);
    return true;
}

void LoadQueue::Pump(bool all) {
    if (all) {
        _startAll = true;
    } else {
        ++_startCredits;
    }
    // A request that ends within its start releases its unit inside this loop; the loop, not a deeper call, starts
    // the next one, so a queue of cached files drains on a flat stack.
    if (_pumping) return;
    _pumping = true;
    const ScopeExit reset([this] {
        _pumping = false;
        _startAll = false;
        _startCredits = 0;
    });
    while ((_startAll || _startCredits > 0) && StartOne()) {
        if (!_startAll) --_startCredits;
    }
}

void LoadQueue::Release(std::shared_ptr<LoadUnit> unit) {
    // The queue may lose its last owner to a listener below.
    const std::shared_ptr<LoadQueue> keep = shared_from_this();
    unit->onDone.RemoveListener({keep, &LoadQueue::Release});
    const std::shared_ptr<Request> request = std::exchange(unit->request, nullptr);
    unit->onDone.RemoveAllListeners();
    unit->CancelTask();
    _running.Remove(unit);
    _idles.Push(unit);
    if (request) request->Dispose();
    Pump(false);
}

}  // namespace keln
