#include "framework/entity/core/behavior_status.h"

#include <fmt/format.h>

#include "platform/core/error.h"

namespace keln {

BehaviorStatus BehaviorStatusExtension::Get(CompStatus status) {
    switch (status) {
        case CompStatus::IDLE:
            throw Error("No behavior status for CompStatus::Idel");
        case CompStatus::WAIT:
        case CompStatus::RUNING:
            return BehaviorStatus::Running;
        case CompStatus::COMPLETE:
            return BehaviorStatus::Success;
        case CompStatus::FAILURE:
            return BehaviorStatus::Failure;
    }
    throw ArgumentOutOfRangeError(
        "status", fmt::format("Specified argument was out of the range of valid values. (Parameter 'status')\n"
                              "Actual value was {0}.",
                              static_cast<int32_t>(status)));
}

BehaviorStatus MapReturn(CompositionReturnMode mode, BehaviorStatus result) {
    switch (mode) {
        case CompositionReturnMode::Nature:
            return result;
        case CompositionReturnMode::AlwaysReturnSuccess:
            return result == BehaviorStatus::Running ? result : BehaviorStatus::Success;
        case CompositionReturnMode::AlwaysReturnFailure:
            return result == BehaviorStatus::Running ? result : BehaviorStatus::Failure;
    }
    throw ArgumentOutOfRangeError("returnMode",
                                  fmt::format("Specified argument was out of the range of valid values. (Parameter "
                                              "'returnMode')\nActual value was {0}.",
                                              static_cast<int32_t>(mode)));
}

}  // namespace keln
