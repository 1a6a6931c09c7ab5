#include "platform/core/thread.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>

#include "platform/core/log.h"

namespace platform {
namespace {

/// What the system adds to the niceness of a thread below normal priority.
constexpr int kBackgroundNiceness = 10;

// No std::string: the main thread's would be gone before the exit handlers, which still log.
thread_local char currentName[256];

pid_t CurrentThreadId() {
    thread_local const pid_t id = gettid();
    return id;
}

std::atomic<pid_t>& MainThreadId() {
    // The kernel gives the first thread the id of the process.
    static std::atomic<pid_t> id = getpid();
    return id;
}

void LowerCurrentPriority() {
    const id_t id = CurrentThreadId();
    setpriority(PRIO_PROCESS, id, getpriority(PRIO_PROCESS, id) + kBackgroundNiceness);
}

}  // namespace

bool IsMainThread() { return CurrentThreadId() == MainThreadId(); }

std::string CurrentThreadName() { return currentName; }

void SetCurrentThreadName(std::string_view name) {
    currentName[name.copy(currentName, sizeof currentName - 1)] = '\0';
    // To the kernel, the first thread's name is the process's.
    if (CurrentThreadId() != getpid()) prctl(PR_SET_NAME, currentName);
}

Thread::Thread(std::string name, Body body, ThreadPriority priority)
    : thread_([name = std::move(name), body = std::move(body), priority](std::stop_token stop) {
          SetCurrentThreadName(name);
          if (priority == ThreadPriority::BelowNormal) LowerCurrentPriority();
          Log::Guard(nullptr, [&] { body(std::move(stop)); });
      }) {}

Thread& Thread::operator=(Thread other) noexcept {
    thread_.swap(other.thread_);
    return *this;
}

Thread::~Thread() {
    RequestStop();
    Join();
}

void Thread::Join() {
    if (thread_.get_id() == std::this_thread::get_id()) thread_.detach();
    if (thread_.joinable()) thread_.join();
}

}  // namespace platform
