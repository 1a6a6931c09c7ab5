#pragma once

#include <cstdint>
#include <string_view>

#include "native/tarnvek.h"

/// The logger of the file services, the packer and the word filter. Any thread.
namespace tarnvek::GameCpp {

inline constexpr int32_t kLogInfo = 0;
inline constexpr int32_t kLogWarn = 1;
inline constexpr int32_t kLogError = 2;

void SetLogger(CppLogCallback callback, int32_t level);

/// Runs the callback on this thread. What it throws must reach the caller of the entry point, so never log from inside
/// a `try` that turns failures into a status.
void Log(int32_t level, std::string_view message);

}  // namespace tarnvek::GameCpp
