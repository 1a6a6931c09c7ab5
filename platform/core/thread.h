#pragma once

#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

#include "platform/core/delegate.h"

namespace platform {

/// The main thread is the process's first.
bool IsMainThread();

/// Empty for a thread that nobody has named.
std::string CurrentThreadName();
/// Keeps 255 bytes; the system's tools show the first 15. The process keeps its own name.
void SetCurrentThreadName(std::string_view name);

enum class ThreadPriority { Normal, BelowNormal };

/// A named thread that does not outlive its owner: destruction asks it to stop and waits for it. A long body must
/// therefore watch its token. An exception that escapes the body is logged.
class Thread {
public:
    using Body = Delegate<void(std::stop_token)>;

    Thread() = default;
    /// Starts at once.
    Thread(std::string name, Body body, ThreadPriority priority = ThreadPriority::Normal);
    Thread(Thread&&) noexcept = default;
    Thread& operator=(Thread other) noexcept;
    ~Thread();

    void RequestStop() { thread_.request_stop(); }
    /// Waits for the body's end, without asking for it. A thread cannot wait for itself: it is let go instead.
    void Join();

private:
    std::jthread thread_;
};

}  // namespace platform
