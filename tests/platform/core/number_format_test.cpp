/*
 * Checks number formatting and the composite formats built on it, mostly with tables of a number,
 * a format and the expected text. Random values are compared with the parser and with Python's
 * decimals, to reach cases that no table lists. The Try functions report a bad format by returning
 * false and the others throw, and the last test adds that failed appends leave the text alone.
 */
#include "platform/core/number_format.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

#include "platform/core/composite_format.h"
#include "platform/core/error.h"
#include "platform/core/number_parse.h"
#include "platform/core/text.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/peer.h"

namespace platform {
namespace {

// The number keeps its type, which matters: 0.1f prints as 0.1, but the same value as a double
// needs 0.10000000149011612.
struct Case {
    Number number;
    std::string_view format;
    std::string_view text;
};

void ExpectTexts(std::initializer_list<Case> cases) {
    for (const auto& [number, format, text] : cases) EXPECT_EQ(FormatNumber(number, format), text) << format;
}

TEST(NumberFormat, ShortestText) {
    // A double is written out up to 15 integer digits, so 1e14 is plain and 1e15 becomes 1E+15.
    // 0x1p53 has 16, but needs every one of them and stays plain. A float changes over at 1e7
    // already. Infinity and NaN ignore the format.
    ExpectTexts({
        {0, "", "0"},
        {INT64_MIN, "", "-9223372036854775808"},
        {uint64_t{10000000000000000000u}, "", "10000000000000000000"},
        {0.1f, "", "0.1"},
        {double{0.1f}, "R", "0.10000000149011612"},
        {-0.0, "", "-0"},
        {1e14, "", "100000000000000"},
        {1e15, "", "1E+15"},
        {0x1p53, "", "9007199254740992"},
        {1e7f, "", "1E+07"},
        {0.0001, "", "0.0001"},
        {-0.000015, "g", "-1.5e-05"},
        {-HUGE_VAL, "N0", "-Infinity"},
        {std::nanf(""), "0.0", "NaN"},
    });
}

TEST(NumberFormat, ShortestTextReadsBackAsTheSameValue) {
    std::mt19937_64 random(1);
    for (int i = 0; i < 5000; ++i) {
        // Random bits rather than random numbers, to spread the values over all exponents. NaN is
        // skipped because it doesn't equal itself.
        const auto wide = std::bit_cast<double>(random());
        const auto narrow = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (std::isnan(wide) || std::isnan(narrow)) continue;
        ASSERT_EQ(ParseNumber<double>(FormatNumber(wide)), wide);
        ASSERT_EQ(ParseNumber<float>(FormatNumber(narrow)), narrow);
    }
}

TEST(NumberFormat, StandardFormats) {
    // Hex shows the two's complement at the number's own width, 8 digits for int and 16 for int64.
    // Rounding works on the shortest decimal text: 2.675f is stored slightly below 2.675 and still
    // gives 2.68. It can carry into the exponent, as 9996 with two places goes from 9.996 to
    // 1.00e+004. A result rounded to zero loses its minus sign.
    ExpectTexts({
        {0xABCu, "x8", "00000abc"},
        {-1, "X", "FFFFFFFF"},
        {int64_t{-2}, "X2", "FFFFFFFFFFFFFFFE"},
        {0, "X0", "0"},
        {-42, "D5", "-00042"},
        {1.5f, "F", "1.50"},
        {2.675f, "F2", "2.68"},
        {-0.004, "f2", "0.00"},
        {INT64_MAX, "N0", "9,223,372,036,854,775,807"},
        {-999.995, "N", "-1,000.00"},
        {12.345, "P0", "1,235 %"},
        {9996, "e2", "1.00e+004"},
        {0.0, "E", "0.000000E+000"},
        {1234.5, "G3", "1.23E+03"},
        {99.96, "G3", "100"},
    });
}

TEST(NumberFormat, Patterns) {
    // Digits beyond the placeholders go in at the first one, so 1234567 in "(##) ##-#" starts with
    // 1234. Each comma right before the point divides by 1000: 1250000 becomes 1.25 and prints as
    // 1.3. Sections are chosen after rounding, so -0.4 counts as zero and takes the third, or the
    // first if there is no third. An empty second section falls back to the first, with a minus
    // sign.
    ExpectTexts({
        {0, "##,###", ""},
        {999, "##,###", "999"},
        {-1234567, "##,###", "-1,234,567"},
        {1.0, "##.000", "1.000"},
        {10239.9990234375, "##.000", "10239.999"},
        {0.5, " ##.0", " .5"},
        {0.0, " ##.0", " .0"},
        {2.0, "0.##", "2"},
        {0.05, "#.#0#", ".05"},
        {7, "#0#", "07"},
        {5, "0,000", "0,005"},
        {12.5, "x.0", "x12.5"},
        {1234567, "(##) ##-#", "(1234) 56-7"},
        {1250000, "#,##0,,.0 triệu", "1.3 triệu"},
        {0.256, "0.#%", "25.6%"},
        {0.256, "0‰", "256‰"},
        {12345, "00.0E+00", "12.3E+03"},
        {0.01, "0e0 e", "1e-2 e"},
        {5, R"('#;'0"%"\.\)", "#;5%."},
        {-5, "Lv 0", "-Lv 5"},
        {5, "+0;(0);none", "+5"},
        {-5, "+0;(0);none", "(5)"},
        {-0.4, "+0;(0);none", "none"},
        {-0.4, "+0;(0)", "+0"},
        {-5, "0;;none", "-5"},
    });
}

TEST(NumberFormat, RoundsLikePythonDecimals) {
    const std::string script = R"(
import decimal, sys
decimal.getcontext().rounding = decimal.ROUND_HALF_UP
for line in sys.stdin:
    value, places = line.split()
    print(format(decimal.Decimal(value), f'z,.{places}f')))";
    std::mt19937 random(2);
    std::string requests;
    std::vector<std::pair<double, size_t>> cases;
    for (int i = 0; i < 2000; ++i) {
        std::string text = i % 2 ? "-" : "";
        // Drawn mostly from 0, 4, 5 and 9, which makes ties and long carries frequent. Python gets
        // the decimal text itself, so agreement means that the formatter rounds the shortest
        // decimal and not the binary value.
        for (int digit = 0; digit < 5; ++digit) text += "00459999"[random() % 8];
        text += fmt::format("e{}", static_cast<int>(random() % 16) - 10);
        cases.emplace_back(ParseNumber<double>(text), random() % 5);
        requests += fmt::format("{} {}\n", text, cases.back().second);
    }
    const std::string answers = support::RunPython(script, requests);
    const auto lines = Split(answers, '\n');
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto [value, places] = cases[i];
        // The standard format and the equivalent pattern must both give Python's answer. A missing
        // answer makes `at` throw.
        ASSERT_EQ(FormatNumber(value, fmt::format("N{}", places)), lines.at(i)) << value;
        ASSERT_EQ(FormatNumber(value, "#,0." + std::string(places, '0')), lines.at(i)) << value;
    }
}

TEST(NumberFormat, AFormatThatDoesNotApplyFails) {
    // "D" and "x8" apply to integers and the number here is a double.
    for (const char* format : {"D", "x8", "Q", "F100", "F99999999999"}) {
        EXPECT_FALSE(TryFormatNumber(1.5, format)) << format;
    }
    EXPECT_THROW(FormatNumber(1, "Z2"), FormatError);
}

TEST(CompositeFormat, FillsAndPadsHoles) {
    // The space after "1:" belongs to the number's format and is printed.
    EXPECT_EQ(FormatComposite("{0} : {1: ##.0} M", {std::string("Total"), 0.25}), "Total :  .3 M");
    // An emoji counts as two towards the width, so "ậ😀" is 3 wide: it gets two spaces in a width
    // of 5 and none in a width of 3. Text wider than its hole, like 1500 in 2, isn't cut.
    EXPECT_EQ(FormatComposite("{1,5}|{0, -7:N0}|{1,-3:N0}|{0,2:}", {1500, "ậ😀"}), "  ậ😀|1,500  |ậ😀|1500");
    // Only the first colon separates the format, which makes "00:00" a pattern that turns 7 into
    // 00:07.
    EXPECT_EQ(FormatComposite("{{{0:D2}}} {{0}} {0:00:00} %s%n", {7}), "{07} {0} 00:07 %s%n");
}

TEST(CompositeFormat, AMalformedFormatFails) {
    // There is one argument, so "{1}" is out of range. The long index is 2 to the power of 64,
    // which would wrap round to the valid 0, and -2147483648 can't be negated in 32 bits.
    for (const char* format : {"{", "}", "{0", "{}", "}0{", "{0}}", "{0{0}", "{1}", "{-0}", "{ 0}", "{a}", "{0,}",
                               "{0,1001}", "{0,-2147483648}", "{18446744073709551616}", "{0:Q}"}) {
        EXPECT_FALSE(TryFormatComposite(format, {1})) << format;
    }
    EXPECT_THROW(FormatComposite("{0}", {}), FormatError);
}

TEST(CompositeFormat, AppendsInPlaceLeavesTheTextOnFailureAndNeedsNoHeapOnceGrown) {
    std::string text = "Gold:";
    EXPECT_TRUE(TryAppendComposite(text, "{0,10:N0}|", {1234567}));
    EXPECT_EQ(text, "Gold: 1,234,567|");
    // The first hole can be filled before the second fails, so whatever was already added has to
    // be taken back.
    EXPECT_FALSE(TryAppendComposite(text, "{0} {1}", {1}));
    EXPECT_FALSE(TryAppendNumber(text, 1.5, "D"));
    EXPECT_EQ(text, "Gold: 1,234,567|");
    EXPECT_TRUE(TryAppendNumber(text, 255, "x4"));
    EXPECT_EQ(text, "Gold: 1,234,567|00ff");

    // Room is made before the counter starts, and clear keeps it, so anything counted below would
    // come from the formatting itself.
    text.reserve(64);
    const support::AllocationCounter allocations;
    for (const char* format : {"{0:N0} gold coins", "{0,30:#,##0.00}", "{0:E3}", "{0:X}"}) {
        text.clear();
        EXPECT_TRUE(TryAppendComposite(text, format, {1234567890123})) << format;
    }
    EXPECT_EQ(allocations.count(), 0u);
}

}  // namespace
}  // namespace platform
