/*
 * Hashes text and makes ids from the clock, counters and random digits. The hashes all run through
 * `HashRun` and depend on nothing but their input. The generators share one `Generators` object
 * without a lock, while those tied to an instance id draw their digits from `SharedRandom`. The
 * two `GenerateHash64ByInstanceId` forms replace an id only when it does not fit the instance, and
 * report whether they did.
 */
#include "framework/foundation/math/guid.h"

#include <fmt/core.h>

#include <array>

#include "framework/foundation/runtime/system_time.h"
#include "platform/core/utf.h"
#include "platform/math/random.h"

namespace keln::GUID {
namespace {

constexpr std::array<char, 16> kSeeds = {'0', '1', '2', '3', '4', '5', '6', '7',
                                         '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

/// What the generators share. Main thread only.
struct Generators {
    uint32_t c_base_id = 0;
    // Reused between calls, so each user clears it first and returns a copy.
    std::string builder;
    Random random;
    int64_t s_stamp = 0;
    int64_t s_next_id = 0;
};

Generators& State() {
    static Generators state;
    return state;
}

template <class Hash>
Hash HashRun(Hash hash, std::string_view text) {
    using Unsigned = std::make_unsigned_t<Hash>;
    // Unsigned, so that overflow wraps instead of being undefined. "ab" from 0 gives 97, then 97 ×
    // 31 + 98 = 3105.
    auto bits = static_cast<Unsigned>(hash);
    for (const char16_t unit : Utf16Units(text)) bits = bits * 31 + unit;
    return static_cast<Hash>(bits);
}

/// Whole seconds since 1970 on the local wall clock, as if that were UTC.
int64_t LocalSeconds() { return SystemTime::timeStamp() / 1000; }

uint32_t SharedDigit() { return static_cast<uint32_t>(SharedRandom::NextInt(0, 16)); }

// The cast prints a negative id as its two's complement: -1 becomes FFFFFFFF.
std::string UpperHex(int32_t number) { return fmt::format("{:X}", static_cast<uint32_t>(number)); }

}  // namespace

int32_t GetHashCode(std::string_view text) { return HashRun<int32_t>(0, text); }

int64_t GetHashCode64(std::string_view text) { return HashRun<int64_t>(0, text); }

int32_t GetHashCode(std::span<const std::string> texts) {
    int32_t hash = 0;
    // Carries the hash from one text to the next, so {"ab", "c"} hashes like "abc" and empty texts
    // change nothing.
    for (const std::string& text : texts) hash = HashRun(hash, text);
    return hash;
}

uint64_t Generate(uint32_t district, uint32_t platform) {
    Generators& state = State();
    const auto seconds = static_cast<uint64_t>(LocalSeconds());
    // Seconds go in from bit 32, the district from bit 20, the platform from bit 12 and the
    // counter from bit 0, each cut by its mask. The counter tells apart ids made within one
    // second.
    const uint64_t id = ((seconds << 32) & C_MARK_TIME_STAMP) | ((uint64_t{district} << 20) & C_MARK_DISTRICT) |
                        ((uint64_t{platform} << 12) & C_MARK_PLAT) | (state.c_base_id & C_MARK_BASE);
    ++state.c_base_id;
    return id;
}

std::string GeneratHash64() { return fmt::format("{:X}", Generate()); }

int64_t GenerateInt64() {
    Random& random = State().random;
    uint64_t bits = 0;
    for (int digit = 0; digit < 16; ++digit) bits |= static_cast<uint64_t>(random.NextInt(0, 16)) << (4 * digit);
    return static_cast<int64_t>(bits);
}

std::string GenerateString128() {
    Generators& state = State();
    state.builder.clear();
    for (int i = 0; i < 32; ++i) {
        const int32_t digit = state.random.NextInt(0, 16);
        // Hyphens go in ahead of digits 8, 16 and 24: four groups of eight, 35 characters in all.
        if (i == 8 || i == 16 || i == 24) state.builder += '-';
        state.builder += kSeeds[digit];
    }
    return state.builder;
}

std::string GeneratString64HashByInstanceId(int32_t instanceID) {
    std::string& builder = State().builder;
    builder.clear();
    for (int i = 0; i < 8; ++i) builder += kSeeds[SharedDigit()];
    builder += '-';
    builder += UpperHex(instanceID);
    return builder;
}

bool GenerateHash64ByInstanceId(int32_t instanceID, std::string& id) {
    if (!id.empty() && id.ends_with(UpperHex(instanceID))) return false;
    id = GeneratString64HashByInstanceId(instanceID);
    return true;
}

int64_t GenerateLong64ByIntanceId(int32_t instanceId) {
    uint64_t high = 0;
    for (int digit = 0; digit < 8; ++digit) high |= uint64_t{SharedDigit()} << (4 * digit);
    // Without the unsigned cast a negative id would be sign-extended and overwrite the random
    // upper half with ones.
    return static_cast<int64_t>(high << 32 | static_cast<uint32_t>(instanceId));
}

bool GenerateHash64ByInstanceId(int32_t instanceId, int64_t& id) {
    const auto bits = static_cast<uint64_t>(id);
    const uint64_t high = bits >> 32;
    // An upper half of 0 is what a bare id such as 5 has once widened to 64 bits, so that counts
    // as not generated yet and is replaced even though the lower half matches.
    if (high != 0 && high != LOW_MASK && (bits & LOW_MASK) == static_cast<uint32_t>(instanceId)) return false;
    id = GenerateLong64ByIntanceId(instanceId);
    return true;
}

int64_t NextUUID() {
    Generators& state = State();
    const int64_t second = LocalSeconds();
    // Only a later second resets the counter. If the clock steps back, the old stamp stays and the
    // counter goes on, so values keep rising. Two calls in second 100 give 100 in the upper half,
    // with 1 and then 2 below.
    if (second > state.s_stamp) {
        state.s_stamp = second;
        state.s_next_id = 0;
    }
    ++state.s_next_id;
    return static_cast<int64_t>(static_cast<uint64_t>(state.s_stamp) << 32 | static_cast<uint64_t>(state.s_next_id));
}

}  // namespace keln::GUID
