#pragma once

#include <string>

#include "platform/core/bytes.h"
#include "platform/math/random.h"

namespace support {

/// Bytes that do not compress, the same for the same seed.
inline platform::Bytes NoiseBytes(size_t size, uint64_t seed = 1) {
    platform::Random random(seed);
    platform::Bytes bytes(size);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random.NextBits());
    return bytes;
}

/// For vectors written into a test: two hex digits a byte.
inline platform::Bytes HexBytes(const std::string& digits) {
    platform::Bytes bytes;
    for (size_t at = 0; at < digits.size(); at += 2) bytes.push_back(std::stoi(digits.substr(at, 2), nullptr, 16));
    return bytes;
}

}  // namespace support
