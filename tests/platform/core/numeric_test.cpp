/*
 * Checks conversions from floating point to integers where a bare static_cast would be undefined:
 * NaN, infinities and values out of range. One template runs the same expectations over several
 * integer types, and separate tests cover 64-bit precision and rounding.
 */
#include "platform/core/numeric.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

template <class Int>
void ExpectSaturates() {
    using Limits = std::numeric_limits<Int>;
    EXPECT_EQ(SaturatingCast<Int>(std::nan("")), 0);
    EXPECT_EQ(SaturatingCast<Int>(-0.9), 0);
    EXPECT_EQ(SaturatingCast<Int>(7.9), 7);
    // For the 64-bit types max() already rounds up to 2^63 or 2^64 as a double, so adding 1
    // changes nothing, yet the value is still just out of range.
    EXPECT_EQ(SaturatingCast<Int>(static_cast<double>(Limits::max()) + 1), Limits::max());
    EXPECT_EQ(SaturatingCast<Int>(static_cast<double>(Limits::min()) - 1), Limits::min());
    EXPECT_EQ(SaturatingCast<Int>(kInfinity), Limits::max());
    EXPECT_EQ(SaturatingCast<Int>(-kInfinity), Limits::min());
}

TEST(Numeric, CastsTruncateAndSaturate) {
    ExpectSaturates<uint8_t>();
    ExpectSaturates<int16_t>();
    ExpectSaturates<int32_t>();
    ExpectSaturates<uint32_t>();
    ExpectSaturates<int64_t>();
    ExpectSaturates<uint64_t>();
}

TEST(Numeric, TheLastDoublesInsideSixtyFourBitsAreExact) {
    // Doubles just below 2^63 are 1024 apart, so this one is 2^63 - 1024, which equals INT64_MAX -
    // 1023. It must come through exactly and not be saturated.
    EXPECT_EQ(SaturatingCast<int64_t>(std::nextafter(0x1p63, 0)), INT64_MAX - 1023);
    EXPECT_EQ(SaturatingCast<int64_t>(std::nextafter(-0x1p63, 0)), INT64_MIN + 1024);
    EXPECT_EQ(SaturatingCast<uint64_t>(std::nextafter(0x1p64, 0)), UINT64_MAX - 2047);
}

TEST(Numeric, RoundingSendsTiesToEvenAndSaturates) {
    EXPECT_EQ(RoundHalfEven(0.5f), 0.0f);
    EXPECT_EQ(RoundHalfEven(-3.5), -4.0);
    EXPECT_EQ(RoundToInt(2.5f), 2);
    EXPECT_EQ(RoundToInt(std::nextafter(2.5, 3)), 3);
    // The tie rounds to the even 2147483648, which no longer fits, so saturation has to follow
    // rounding.
    EXPECT_EQ(RoundToInt(2147483647.5), INT32_MAX);
    EXPECT_EQ(FloorToInt(-0.1), -1);
    EXPECT_EQ(FloorToInt(-1e30), INT32_MIN);
    EXPECT_EQ(CeilToInt(-1.9), -1);
    EXPECT_EQ(CeilToInt(std::nan("")), 0);
}

}  // namespace
}  // namespace platform
