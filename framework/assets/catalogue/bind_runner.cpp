/*
 * Keeps one process-wide queue of binding actions and runs those that match a runner's mask, on
 * the calling thread or on workers. Runners work over a copy of the queue, so the mutex is not
 * held while an action runs and an action may call `Add`. Two flags per entry coordinate them:
 * `claimed_` admits one run at a time, and `done_` tells `Purge` what may be dropped.
 */
#include "framework/assets/catalogue/bind_runner.h"

#include <algorithm>
#include <mutex>

#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/tasks/thread_system.h"

namespace keln {
namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::shared_ptr<BindRunner::Binder>> entries;
};

Queue& queue() {
    static Queue q;
    return q;
}

}  // namespace

// ---- Binder ----

bool BindRunner::Binder::Claim() {
    bool expected = false;
    // Compare and exchange in one step, so of two runners that arrive together exactly one gets
    // true.
    return claimed_.compare_exchange_strong(expected, true, std::memory_order_acq_rel);
}

void BindRunner::Binder::Run() {
    if (Claim()) RunClaimed();
}

namespace {

/// Lets go of a claimed entry however its run ends, so that no runner waits on it for ever.
struct ReleaseClaim {
    std::atomic<bool>& claimed;
    ~ReleaseClaim() { claimed.store(false, std::memory_order_release); }
};

}  // namespace

void BindRunner::Binder::RunClaimed() {
    const ReleaseClaim release{claimed_};
    RunAction();
}

void BindRunner::Binder::RunClaimedLogged() {
    const ReleaseClaim release{claimed_};
    try {
        RunAction();
    } catch (const std::exception& error) {
        GlobalLogger::Error(error);
    }
}

void BindRunner::Binder::RunAction() {
    // An entry claimed again after a successful run finds no action here, so the action is not
    // repeated.
    if (action_) {
        // A copy: the action may be the last holder of what it runs.
        const Action act = action_;
        // If this throws, the two steps that forget the action and set `done_` are skipped, and a
        // later runner can try the entry again.
        act();
        action_ = nullptr;
    }
    done_.store(true, std::memory_order_release);
}

// ---- BindRunner ----

void BindRunner::Add(BindMethod method, Action act) {
    auto entry = std::make_shared<Binder>(method, std::move(act));
    Queue& q = queue();
    const std::lock_guard lock(q.mutex);
    q.entries.push_back(std::move(entry));
}

std::vector<std::shared_ptr<BindRunner::Binder>> BindRunner::bindes() {
    Queue& q = queue();
    const std::lock_guard lock(q.mutex);
    return q.entries;
}

Action& BindRunner::machineBind() {
    static Action slot;
    return slot;
}
Action& BindRunner::treeBind() {
    static Action slot;
    return slot;
}
Action& BindRunner::propertyBind() {
    static Action slot;
    return slot;
}
Action& BindRunner::luaBind() {
    static Action slot;
    return slot;
}

bool BindRunner::Matches(const Binder& entry, BindMethod mask) {
    // An entry tagged `Tree | Lua` has the value 9; against the mask `Lua`, 9 & 8 is 8, so it
    // matches. One shared kind is enough.
    return (static_cast<int32_t>(entry.method) & static_cast<int32_t>(mask)) != 0;
}

void BindRunner::Purge() {
    Queue& q = queue();
    const std::lock_guard lock(q.mutex);
    // Walking backwards keeps the indices still to be visited valid after an erase.
    for (size_t i = q.entries.size(); i-- > 0;) {
        if (q.entries[i]->isDone()) q.entries.erase(q.entries.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (q.entries.empty()) q.entries = {};
}

void BindRunner::Bind() {
    // Over a copy: an action may queue more, and those wait for a later runner.
    for (const auto& entry : bindes()) {
        if (Matches(*entry, method)) entry->Run();
    }
    Purge();
    *done_ = true;
}

Routine BindRunner::BindAsync() { return Spread(method, done_); }

// Static, with the mask by value and the done flag shared, so the suspended routine never touches
// the runner.
Routine BindRunner::Spread(BindMethod mask, std::shared_ptr<bool> done) {
    std::vector<std::shared_ptr<Binder>> collected;
    for (auto& entry : bindes()) {
        if (Matches(*entry, mask)) collected.push_back(std::move(entry));
    }
    for (const auto& entry : collected) {
        // An entry that another runner holds is waited for, not run twice.
        if (!entry->isDone() && entry->Claim()) {
            // The lambda holds its own reference, which keeps the entry alive on the worker.
            ThreadSystem::Run([entry] { entry->RunClaimedLogged(); });
        }
    }
    const auto ended = [&] {
        return std::all_of(collected.begin(), collected.end(),
                           [](const auto& entry) { return entry->isDone() || entry->settled(); });
    };
    while (!ended()) co_yield Wait::Frame();
    Purge();
    *done = true;
}

}  // namespace keln
