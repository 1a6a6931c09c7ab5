#include "platform/core/auto_reset_event.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace platform {
namespace {

/// Some thirty years: as good as for ever, and the deadline does not overflow.
constexpr double kLongestWait = 1e9;

}  // namespace

void AutoResetEvent::Set() {
    // Notified under the lock, so that the waiter may destroy the event as soon as it is through.
    const std::lock_guard lock(mutex_);
    signalled_ = true;
    changed_.notify_one();
}

bool AutoResetEvent::Wait(std::stop_token stop) { return WaitFor(kLongestWait, std::move(stop)); }

bool AutoResetEvent::WaitFor(double seconds, std::stop_token stop) {
    const std::chrono::duration<double> limit(seconds > 0 ? std::min(seconds, kLongestWait) : 0);
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::move(stop), limit, [this] { return signalled_; });
    return std::exchange(signalled_, false);
}

}  // namespace platform
