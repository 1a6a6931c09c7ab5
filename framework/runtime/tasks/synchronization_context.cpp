/*
 * Implements the two contexts on existing machinery: main-thread posts go through `CoroutineTask`,
 * background posts through the platform's thread pool.
 */
#include "framework/runtime/tasks/synchronization_context.h"

#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "framework/runtime/tasks/thread_system.h"
#include "platform/core/error.h"
#include "platform/core/thread_pool.h"

namespace keln {

void MainThreadSynchronizationContext::Post(Action action) { CoroutineTask::BackMainThread(std::move(action)); }

void MainThreadSynchronizationContext::Send(Action action) {
    if (!ThreadSystem::isMainThread()) {
        throw InvalidOperationError("Send to the main thread is only possible on it; post instead");
    }
    action();
}

void BackgroundSynchronizationContext::Post(Action action) {
    const bool queued = ThreadPool::Run([action = std::move(action)] {
        // The action runs after `Post` has returned, so no caller is left to receive its
        // exception; it is logged instead.
        try {
            action();
        } catch (const std::exception& failure) {
            GlobalLogger::Error(failure);
        }
    });
    if (!queued) throw InvalidOperationError("The thread pool has stopped");
}

// Runs inline, so an exception reaches the caller, unlike in `Post`.
void BackgroundSynchronizationContext::Send(Action action) { action(); }

}  // namespace keln
