#pragma once

#include <memory>

#include "framework/foundation/runtime/scene_object_pool.h"
#include "framework/foundation/vocabulary.h"
#include "platform/core/delegate.h"
#include "platform/core/routine.h"

namespace keln {

/// A routine that the game tick steps once per frame on the main thread, and the way back to the main thread for
/// other threads (`BackMainThread`). A task may be tied to an owner, and ends with it, and to a life mode, which
/// `StopCoroutine` ends all at once.
///
/// What a routine yields is not waited for: every running routine takes exactly one step per frame. The list of tasks
/// shares them with the callers; a task is dropped in the pass after it is done. Main thread only, except
/// `BackMainThread`.
class CoroutineTask {
public:
    /// Runs the first step at once, and gives null when that ended the routine. An owner that is already destroyed
    /// counts as none. A null routine is legal: it is listed and never ends by itself. An exception of the first step
    /// reaches the caller, and nothing is listed.
    static std::shared_ptr<CoroutineTask> StartCoroutine(Ref<Object> owner, Routine run, LifeMode mode);
    static std::shared_ptr<CoroutineTask> StartCoroutine(Routine run);
    static std::shared_ptr<CoroutineTask> StartCoroutine(Ref<Object> owner, Routine run);
    static std::shared_ptr<CoroutineTask> StartCoroutine(Routine run, LifeMode mode);

    /// The next pass drops it without stepping it again. Also from inside its own step.
    void Cancel() { _done = true; }
    bool isDone() const { return _done; }
    LifeMode life() const { return _life; }

    /// Marks every task of that life mode done, and drops them at once unless a pass is running.
    static void StopCoroutine(LifeMode life);

    /// The game tick's step: one step of every task, in the order they were started, then the actions handed back
    /// since the last call, in the order they were handed back. An exception from either ends the call and reaches
    /// the caller; the tasks not yet stepped wait for the next frame, and so do the actions not yet run.
    static void Update();

    /// A routine that ends once `duration` seconds of the engine's unscaled time have passed since its first step,
    /// which already checks; so 0 or less ends at once.
    static Routine Delay(float duration);

    /// Any thread: `a` runs on the main thread in the next `Update`.
    static void BackMainThread(Action a);

    CoroutineTask(Ref<Object> owner, Routine run, LifeMode mode);

private:
    void Step();

    Ref<Object> _owner;
    bool _requireOwner;
    Routine _process;
    LifeMode _life;
    bool _done = false;
    /// Its routine is running: a frame step nested inside that step must not resume it again.
    bool _stepping = false;
};

}  // namespace keln
