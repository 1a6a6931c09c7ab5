#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "native/tarnvek.h"

namespace support {

/// The animations at a point of a jump link, as they go into a nav-mesh file and come out of a path buffer.
struct AnimSet {
    struct Phase {
        int32_t hash = 0;
        int32_t mode = 0;
        float duration = 0;
        uint8_t loop = 0;

        bool operator==(const Phase&) const = default;
    };

    uint8_t enabled = 0;
    std::array<Phase, 3> phases{};

    bool operator==(const AnimSet&) const = default;
};

/// A part of a path buffer, or a whole jump path buffer.
struct DecodedPart {
    /// -1 for a walk, and in a jump path buffer, which does not hold it.
    int32_t id = -1;
    int32_t type = -1;
    /// Only a jump path buffer holds it.
    int32_t direction = -1;
    int16_t from = -1, to = -1;
    std::vector<cpp_vector3> points;
    /// One for each point.
    std::vector<std::optional<AnimSet>> anims;
};

/// Both throw unless the bytes are exactly one well-formed buffer.
std::vector<DecodedPart> DecodePath(std::span<const uint8_t> bytes);
DecodedPart DecodeJumpPath(std::span<const uint8_t> bytes);

}  // namespace support
