#pragma once

#include "platform/core/delegate.h"

namespace platform {

/// The process's few shared threads, for work that ends by itself. They are started as tasks need them. Any thread.
namespace ThreadPool {

/// Tasks begin in the order in which they were handed in. An exception is logged. After `Shutdown` the task is
/// dropped and the result is false.
bool Run(Action task);

/// How many tasks run at a time: 2 at first. Throws for less than 1.
void setMaxThreads(int count);

/// For good: drops the tasks that have not begun and waits for the others. It also happens at exit, but by then the
/// state that a task uses may be gone.
void Shutdown();

}  // namespace ThreadPool
}  // namespace platform
