#pragma once

#include <cstdint>

namespace keln::detail {

/// What both native families log through: type 0 `GlobalLogger::Log`, 1 `Warn`, 2 `Error`; other types are dropped.
/// Any thread.
void LogNativeLine(const char* message, int32_t type);

}  // namespace keln::detail
