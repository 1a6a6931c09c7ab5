#pragma once

#include <cstdint>
#include <string_view>

#include "framework/foundation/vocabulary.h"

namespace keln {

/// The stored status of one tree node, kept in its context. `RUNING` is spelled so wherever the system names it.
enum class CompStatus : int32_t { IDLE = 0, WAIT = 1, RUNING = 2, COMPLETE = 3, FAILURE = 4 };

/// The result of one node update.
enum class BehaviorStatus : int32_t { Running = 0, Success = 1, Failure = 2 };

/// How a tree is processed.
enum class ProcessMode : int32_t { Normal = 0, Quick = 1 };

/// How a composite maps the result it returns. Running always passes unchanged, and only the returned result is
/// mapped, never the stored status.
enum class CompositionReturnMode : int32_t { Nature = 0, AlwaysReturnSuccess = 1, AlwaysReturnFailure = 2 };

namespace BehaviorStatusExtension {

/// WAIT and RUNING are Running, COMPLETE is Success, FAILURE is Failure. IDLE has no result and raises an `Error`;
/// a value outside the enumeration raises an `ArgumentOutOfRangeError` naming "status".
BehaviorStatus Get(CompStatus status);

}  // namespace BehaviorStatusExtension

/// `mode` applied to a composite's result.
BehaviorStatus MapReturn(CompositionReturnMode mode, BehaviorStatus result);

namespace detail {
/// The `ArgumentOutOfRangeError` of a value that no case of `parameter` covers, naming both.
[[noreturn]] void ThrowOutOfRange(std::string_view parameter, int64_t value);
}  // namespace detail

}  // namespace keln
