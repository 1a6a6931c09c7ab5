/*
 * Logs when a watch starts and, once, what it cost; the milliseconds come from Clock::elapsed, not
 * from the UTC ticks printed.
 */
#include "framework/runtime/tasks/time_watcher.h"

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/device/clock.h"

namespace keln {

TimeWatcher::TimeWatcher(std::string name) : _name(std::move(name)), _started(Clock::elapsed()) {
    Log::Error(fmt::format("{0} start:{1}", _name, Clock::utcNow().ticks()));
}

void TimeWatcher::Dispose() {
    // The destructor comes here as well, so an explicit Dispose must not log a second end.
    if (std::exchange(_disposed, true)) return;
    const auto cost = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::elapsed() - _started).count();
    Log::Error(fmt::format("{0} end : {1} ,cost:{2}", _name, Clock::utcNow().ticks(), cost));
}

}  // namespace keln
