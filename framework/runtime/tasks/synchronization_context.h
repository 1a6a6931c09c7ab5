#pragma once

#include <memory>

#include "framework/foundation/vocabulary.h"
#include "platform/core/delegate.h"

namespace keln {

/// A place where work is run, for game code that hands work between threads without naming them. The thread system
/// keeps two: the main thread's (`ThreadSystem::MainThreadContext`) and a plain background one
/// (`ThreadSystem::Background`). The framework itself posts through neither. Any thread.
class SynchronizationContext {
public:
    virtual ~SynchronizationContext() = default;
    /// Runs the action later, in this context, and returns at once.
    virtual void Post(Action action) = 0;
    /// Runs the action in this context and returns when it has run.
    virtual void Send(Action action) = 0;
};

/// The main thread's context: a post runs at the next frame's main-thread tasks; a send from the main thread runs at
/// once. A send from another thread throws `InvalidOperationError`: waiting there on a frame could wait for ever.
class MainThreadSynchronizationContext final : public SynchronizationContext {
public:
    void Post(Action action) override;
    void Send(Action action) override;
};

/// The plain context: a post runs on the platform's thread pool, a send on the calling thread.
class BackgroundSynchronizationContext final : public SynchronizationContext {
public:
    void Post(Action action) override;
    void Send(Action action) override;
};

}  // namespace keln
