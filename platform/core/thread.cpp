#include "platform/core/thread.h"

#include <unistd.h>

#include <atomic>

namespace platform {
namespace {

pid_t CurrentThreadId() {
    thread_local const pid_t id = gettid();
    return id;
}

std::atomic<pid_t>& MainThreadId() {
    // The kernel gives the first thread the id of the process.
    static std::atomic<pid_t> id = getpid();
    return id;
}

}  // namespace

bool IsMainThread() { return CurrentThreadId() == MainThreadId(); }

void ClaimMainThread() { MainThreadId() = CurrentThreadId(); }

}  // namespace platform
