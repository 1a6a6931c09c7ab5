#pragma once

#include <cstdint>

#include "framework/foundation/vocabulary.h"
#include "platform/core/bytes.h"
#include "platform/core/delegate.h"
#include "platform/core/routine.h"
#include "platform/reflect/value.h"

/// Three hooks through which game code may steer which resources a hot update targets. Each is empty until a script
/// sets it; the client itself never calls the four operations. Main thread only.
namespace keln::HotUpdateHooks {

/// From the current resource version to the one to target.
Delegate<int64_t(int64_t current)>& ResourceTarget();
/// Whether a target version forces a change of resources.
Delegate<bool(int64_t target)>& NeedsRotate();
/// Wraps the routine that loads a task's assets.
Delegate<Routine(Value task, Routine routine)>& LoadAssets();

/// `ResourceTarget(current)`, or `current` when it is not set.
int64_t SelectResourceTarget(int64_t current);
/// The 16 bytes of the version file: the selected target, then `sdk`, each a little-endian int64.
Bytes PackResourceTarget(int64_t current, int64_t sdk);
/// `NeedsRotate(target)`, or false when it is not set.
bool ForceResourceRotate(int64_t target);
/// `LoadAssets(task, routine)`, or `routine` itself when it is not set.
Routine WrapLoadAssets(Routine routine, Value task);

}  // namespace keln::HotUpdateHooks
