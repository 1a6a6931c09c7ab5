#pragma once

#include <chrono>
#include <string>

#include "framework/foundation/vocabulary.h"

namespace keln {

/// Times a scope: logs "{name} start:{UTC ticks}" when made and "{name} end : {UTC ticks} ,cost:{milliseconds}" when
/// disposed, both at error level so that they show in any build. Ticks are of 100 ns since the year 1. One owner.
class TimeWatcher {
public:
    explicit TimeWatcher(std::string name);
    TimeWatcher(const TimeWatcher&) = delete;
    TimeWatcher& operator=(const TimeWatcher&) = delete;
    ~TimeWatcher() { Dispose(); }

    /// Once; later calls do nothing.
    void Dispose();

private:
    std::string _name;
    std::chrono::nanoseconds _started;
    bool _disposed = false;
};

}  // namespace keln
