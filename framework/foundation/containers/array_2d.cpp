#include "framework/foundation/containers/array_2d.h"

#include <fmt/format.h>

#include "platform/core/log.h"

namespace keln::detail {

void LogArrayError(const std::string& message) { platform::Log::Error(message); }

void LogArrayError(const char* format, int32_t row, int32_t col) {
    LogArrayError(fmt::format(fmt::runtime(format), row, col));
}

}  // namespace keln::detail
