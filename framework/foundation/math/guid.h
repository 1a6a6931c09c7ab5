#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "framework/foundation/vocabulary.h"

namespace keln {

/// The string hash that names things by number (shader properties, element kinds, package entries, Lua asset keys),
/// and generators of ids. The hashes keep no state and run on any thread; the generators share counters and a
/// generator and belong to the main thread.
namespace GUID {

/// Bits 28 to 59; applied to the seconds shifted left by 32 it keeps bits 32 to 59.
inline constexpr uint64_t C_MARK_TIME_STAMP = 0xFFFFFFFF0000000;
inline constexpr uint64_t C_MARK_DISTRICT = 0xFFF00000;
inline constexpr uint64_t C_MARK_PLAT = 0xFF000;
inline constexpr uint64_t C_MARK_BASE = 0xFFF;
inline constexpr uint64_t LOW_MASK = 0xFFFFFFFF;
inline constexpr uint64_t HIGH_MASK = 0xFFFFFFFF00000000;

/// h = h * 31 + unit over the text's UTF-16 units, wrapping at 32 bits, from 0: "abc" gives 96354.
int32_t GetHashCode(std::string_view text);
/// The same in 64 bits.
int64_t GetHashCode64(std::string_view text);
/// The hash of the texts joined together.
int32_t GetHashCode(std::span<const std::string> texts);

/// Seconds of the local wall clock in bits 32 to 59, the district in 20 to 31, the platform in 12 to 19 and a
/// process-wide counter in 0 to 11. Distinct while fewer than 4,096 are made in one second.
uint64_t Generate(uint32_t district, uint32_t platform);
inline uint64_t Generate() { return Generate(1, 1); }
/// `Generate()` as upper-case hex without leading zeros.
std::string GeneratHash64();

/// 16 random hex digits, the first drawn the lowest. May be negative.
int64_t GenerateInt64();
/// 32 random upper-case hex digits in four groups joined by "-".
std::string GenerateString128();

/// 8 digits from the shared random source, "-", and the instance number in upper-case hex (-1 gives FFFFFFFF).
std::string GeneratString64HashByInstanceId(int32_t instanceID);
/// Keeps an id that ends with the instance number's hex text; otherwise makes a new one. True when it renewed.
bool GenerateHash64ByInstanceId(int32_t instanceID, std::string& id);
/// A random high word from the shared source, and the instance number as the low word.
int64_t GenerateLong64ByIntanceId(int32_t instanceId);
/// Keeps an id whose low word is the instance number and whose high word is neither all zeros nor all ones;
/// otherwise makes a new one. True when it renewed.
bool GenerateHash64ByInstanceId(int32_t instanceId, int64_t& id);

/// The local second in the high word and a count within that second, from 1, in the low. A clock that goes back
/// leaves the second where it was, so the count goes on.
int64_t NextUUID();

}  // namespace GUID
}  // namespace keln
