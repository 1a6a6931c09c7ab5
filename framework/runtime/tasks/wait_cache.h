#pragma once

#include "framework/foundation/vocabulary.h"
#include "platform/core/routine.h"

namespace keln {

/// Ready-made waits for the routines that the engine runs: one for the end of the frame, one for the next fixed step,
/// and one for each number of seconds asked for, kept until `Clear`. With the cache disabled every wait of seconds is
/// made anew. Nothing in the runtime itself uses it. Main thread only.
namespace WaitCache {

const Wait& EndOfFrame();
const Wait& FixedStep();
/// Scaled seconds.
Wait Seconds(float seconds);
void Clear();

/// True at first.
bool enabled();
void setEnabled(bool enabled);

}  // namespace WaitCache
}  // namespace keln
