#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/foundation/vocabulary.h"
#include "platform/core/delegate.h"
#include "platform/core/routine.h"

namespace keln {

/// The kinds of data a deferred binding action binds.
enum class BindMethod : int32_t {
    Tree = 1,
    Machine = 2,
    Property = 4,
    Lua = 8,
};

constexpr BindMethod operator|(BindMethod a, BindMethod b) {
    return static_cast<BindMethod>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

/// Deferred binding actions, each tagged with the kinds it binds. `Add` queues one; a runner made for a mask of kinds
/// runs the queued actions of those kinds, at once with `Bind` or on the worker threads with `BindAsync`, and then
/// drops the ones that are done. An action of a kind no runner asks for stays queued.
///
/// The queue belongs to the main thread; under `BindAsync` the actions run on workers and must not touch Lua or
/// main-thread state. Each entry runs under one runner at a time: another runner that reaches it meanwhile leaves it
/// to the first. A runner is used once.
class BindRunner {
public:
    /// One queued action.
    class Binder {
    public:
        Binder(BindMethod m, Action act) : method(m), action_(std::move(act)) {}
        Binder(const Binder&) = delete;
        Binder& operator=(const Binder&) = delete;

        const BindMethod method;

        /// Published after the action's effects.
        bool isDone() const { return done_.load(std::memory_order_acquire); }
        /// Runs the action once and forgets it, then is done. An action that throws stays and is not done. Does
        /// nothing while another runner has the entry.
        void Run();

    private:
        friend class BindRunner;

        /// Takes the entry for one run; false while another has it.
        bool Claim();
        /// The run of a claimed entry, on any thread.
        void RunClaimed();
        /// The same on a worker, where a failure is logged before the entry is let go, so that a runner that sees
        /// it settled also finds its line in the log.
        void RunClaimedLogged();
        void RunAction();
        /// Neither claimed nor running: a run has ended, well or not.
        bool settled() const { return !claimed_.load(std::memory_order_acquire); }

        Action action_;
        std::atomic<bool> done_ = false;
        std::atomic<bool> claimed_ = false;
    };

    /// Queues `act` for the kinds in `method`.
    static void Add(BindMethod method, Action act);
    /// The queued entries in order; empty when none is pending.
    static std::vector<std::shared_ptr<Binder>> bindes();

    /// Published for script code; nothing here sets or calls them.
    static Action& machineBind();
    static Action& treeBind();
    static Action& propertyBind();
    static Action& luaBind();

    explicit BindRunner(BindMethod m) : method(m) {}

    const BindMethod method;
    bool isDone() const { return *done_; }

    /// Runs the queued entries of the mask on this thread, in order, then drops the done ones. An action that throws
    /// reaches the caller and leaves its entry queued; so does an entry added while this runs.
    void Bind();
    /// Hands the queued entries of the mask to the worker threads and waits, a frame at a time, until each has ended;
    /// then drops the done ones. An action that throws is logged, stops being waited for and stays queued. The
    /// routine may outlive the runner.
    Routine BindAsync();

private:
    static Routine Spread(BindMethod mask, std::shared_ptr<bool> done);
    static bool Matches(const Binder& entry, BindMethod mask);
    /// Drops every done entry, last first.
    static void Purge();

    std::shared_ptr<bool> done_ = std::make_shared<bool>(false);
};

}  // namespace keln
