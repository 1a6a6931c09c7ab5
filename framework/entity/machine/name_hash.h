#pragma once

#include <cstdint>
#include <string_view>

#include "framework/foundation/vocabulary.h"

namespace keln {

/// The hash by which machine parameters and blackboard keys are addressed, over the text's UTF-16 units up to the
/// first unit 0: two interleaved multiply-by-33 XOR chains, even units into the first, odd into the second, joined as
/// h1 + h2 × 1566083941, wrapping in 32 bits. It differs from `GUID::GetHashCode`, which keys element kinds.
int32_t NameHash(std::string_view text);

/// The kind codes of the framework's own elements, `GUID::GetHashCode` of their names.
namespace MachineKey {
inline constexpr int32_t kParameter = 1954460585;
/// Declared; nothing reads it.
inline constexpr int32_t kMachine = 825312327;
inline constexpr int32_t kTransition = -1724158635;
inline constexpr int32_t kStateMachine = -159444386;
inline constexpr int32_t kStateAction = -1422950858;
inline constexpr int32_t kStateAny = 96748;
inline constexpr int32_t kStateExit = 3127582;
}  // namespace MachineKey

}  // namespace keln
