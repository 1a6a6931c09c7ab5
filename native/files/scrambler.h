#pragma once

#include <cstdint>
#include <span>

namespace tarnvek::GameCpp {

/// Scrambles a page, or unscrambles it: the operation is its own inverse. `PageInfo::mask` describes the mask.
inline void Xor(std::span<uint8_t> bytes, int32_t mask) {
    const auto value = static_cast<uint8_t>(mask);
    if (value == 0) return;
    uint64_t step = (mask >> 16) & 0xFF;
    for (uint64_t position = (mask >> 8) & 0xFF; position < bytes.size(); position += step++) bytes[position] ^= value;
}

}  // namespace tarnvek::GameCpp
