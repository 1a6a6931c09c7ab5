#pragma once

#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace platform {

/// A signal between threads that lets one waiter through and is then clear again. It starts clear; a signal that
/// nobody waits for is kept, but only one.
class AutoResetEvent {
public:
    void Set();

    /// False when a stop was requested instead.
    bool Wait(std::stop_token stop = {});
    /// False also when the time ran out. These are true seconds, even while a test drives the clock.
    bool WaitFor(double seconds, std::stop_token stop = {});

private:
    std::mutex mutex_;
    std::condition_variable_any changed_;
    bool signalled_ = false;
};

}  // namespace platform
