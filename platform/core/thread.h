#pragma once

namespace platform {

/// The main thread is the process's first, unless another has claimed the role.
bool IsMainThread();
/// For a host that runs the frame loop on a thread of its own.
void ClaimMainThread();

}  // namespace platform
