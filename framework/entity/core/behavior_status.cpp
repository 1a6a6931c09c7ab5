/*
 * Translates stored node statuses into update results and applies a composite's return mode to its
 * result. Both switches end in the same throwing helper for values outside their enumeration.
 */
#include "framework/entity/core/behavior_status.h"

#include <fmt/format.h>

#include "platform/core/error.h"

namespace keln {

void detail::ThrowOutOfRange(std::string_view parameter, int64_t value) {
    throw ArgumentOutOfRangeError(std::string(parameter),
                                  fmt::format("Specified argument was out of the range of valid values. (Parameter "
                                              "'{0}')\nActual value was {1}.",
                                              parameter, value));
}

BehaviorStatus BehaviorStatusExtension::Get(CompStatus status) {
    switch (status) {
        case CompStatus::IDLE:
            // A node that has not started has no result, and mapping it to Running would hide the
            // mistake from the caller.
            throw Error("No behavior status for CompStatus::Idel");
        case CompStatus::WAIT:
        case CompStatus::RUNING:
            return BehaviorStatus::Running;
        case CompStatus::COMPLETE:
            return BehaviorStatus::Success;
        case CompStatus::FAILURE:
            return BehaviorStatus::Failure;
    }
    // Reached only by a number cast into the enumeration, such as 7. The helper is `[[noreturn]]`,
    // so no return value is needed.
    detail::ThrowOutOfRange("status", static_cast<int32_t>(status));
}

BehaviorStatus MapReturn(CompositionReturnMode mode, BehaviorStatus result) {
    switch (mode) {
        case CompositionReturnMode::Nature:
            return result;
        case CompositionReturnMode::AlwaysReturnSuccess:
            // Failure becomes Success, but Running stays: otherwise an unfinished composite would
            // look finished to its caller.
            return result == BehaviorStatus::Running ? result : BehaviorStatus::Success;
        case CompositionReturnMode::AlwaysReturnFailure:
            return result == BehaviorStatus::Running ? result : BehaviorStatus::Failure;
    }
    detail::ThrowOutOfRange("returnMode", static_cast<int32_t>(mode));
}

}  // namespace keln
