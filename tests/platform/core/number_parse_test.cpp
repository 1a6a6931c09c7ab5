/*
 * Checks the text-to-number functions at their limits. The Try forms answer bad input with an
 * empty result and the throwing forms raise FormatError, so both styles are covered. The accepted
 * and refused values lie directly beside each other at the ends of the integer types, which
 * catches wrapping or clipping.
 */
#include "platform/core/number_parse.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/error.h"

namespace platform {
namespace {

using namespace std::string_view_literals;

TEST(NumberParse, IntegersMustFitTheirType) {
    // Outer white space, a plus sign and leading zeros are all accepted, so the limit applies to
    // the value and not to the number of digits.
    EXPECT_EQ(TryParseNumber<int32_t>(" \t+002147483647\r\n"), INT32_MAX);
    EXPECT_EQ(TryParseNumber<int64_t>("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(TryParseNumber<uint64_t>("18446744073709551615"), UINT64_MAX);
    // A minus sign alone does not rule out an unsigned type: -0 is zero and fits, while -1 further
    // down does not.
    EXPECT_EQ(TryParseNumber<uint8_t>("-0"), 0);
    EXPECT_FALSE(TryParseNumber<int32_t>("-2147483649"));
    EXPECT_FALSE(TryParseNumber<int64_t>("9223372036854775808"));
    EXPECT_FALSE(TryParseNumber<int64_t>("-9223372036854775809"));
    EXPECT_FALSE(TryParseNumber<uint64_t>("18446744073709551616"));
    EXPECT_FALSE(TryParseNumber<uint64_t>("-1"));
    EXPECT_FALSE(TryParseNumber<int>("1.0"));
}

TEST(NumberParse, TheWholeTextMustBeTheNumber) {
    // The sv suffix keeps the length, so "1\0" reaches the parser as two characters; as a plain C
    // string it would end after the 1 and pass.
    for (const auto text : {""sv, " "sv, "-"sv, "."sv, "+-1"sv, "--1"sv, "- 1"sv, "1 2"sv, "1,5"sv, "1\0"sv, "0x1"sv,
                            "1.5f"sv, "inf"sv, "nan(1)"sv, "٣"sv}) {
        EXPECT_FALSE(TryParseNumber<int64_t>(text)) << text;
        EXPECT_FALSE(TryParseNumber<double>(text)) << text;
        EXPECT_FALSE(TryParseHex<uint32_t>(text)) << text;
    }
    EXPECT_THROW(ParseNumber<double>("1e"), FormatError);
}

TEST(NumberParse, RealsAreRoundedOnceToTheirOwnType) {
    EXPECT_EQ(ParseNumber<double>(" +.5E+1 "), 5.0);
    // Reading this text as a double and then narrowing it rounds twice and lands on a neighbouring
    // float.
    EXPECT_EQ(ParseNumber<float>("7.038531e-26"), 7.038531e-26f);
    // A subnormal result is accepted, whereas 1e-400 below is too small for even the smallest
    // double and is refused.
    EXPECT_EQ(ParseNumber<float>("1E-45"), 1e-45f);
    EXPECT_EQ(ParseNumber<double>("-Infinity"), -HUGE_VAL);
    EXPECT_TRUE(std::isnan(ParseNumber<float>("NaN")));
    EXPECT_FALSE(TryParseNumber<float>("1e39"));
    EXPECT_FALSE(TryParseNumber<double>("1e-400"));
}

TEST(NumberParse, HexTakesDigitsOnly) {
    // Nine digits still fit because the first is zero; 100000000 is 2^32, one past the maximum.
    EXPECT_EQ(ParseHex<uint32_t>(" 0ffFFffFF "), UINT32_MAX);
    EXPECT_FALSE(TryParseHex<uint32_t>("100000000"));
    EXPECT_FALSE(TryParseHex<uint32_t>("+1"));
    EXPECT_THROW(ParseHex<uint8_t>("g0"), FormatError);
}

TEST(NumberParse, BooleansAreSpelledOut) {
    EXPECT_TRUE(ParseBool(" tRUE\n"));
    EXPECT_FALSE(ParseBool("False"));
    EXPECT_THROW(ParseBool("1"), FormatError);
}

}  // namespace
}  // namespace platform
