#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

// Numbers as text, the same in every locale: "." before the fraction and "," between thousands. A format may come
// from content. Where a `Try` form gives nothing, the plain form throws a `FormatError`.

namespace platform {

/// Any integer, float or double, with what its type means for its text: 0.1f is "0.1", an int32 -1 is "FFFFFFFF".
struct Number {
    struct Integer {
        uint64_t magnitude;
        bool negative;
        /// Two's complement, as wide as the type that it came from.
        uint64_t bits;
    };

    template <std::integral Int>
    requires(!std::same_as<Int, bool>) Number(Int integer) {
        const bool negative = integer < Int{0};
        const auto wide = static_cast<uint64_t>(integer);
        value = Integer{negative ? 0 - wide : wide, negative, static_cast<std::make_unsigned_t<Int>>(integer)};
    }
    Number(float real) : value(real) {}
    Number(double real) : value(real) {}

    std::variant<Integer, float, double> value;
};

/// The shortest text that reads back as the same value: "42", "0.1", "1E+15", "1E-05", "-Infinity", "NaN".
std::string FormatNumber(Number number);

/// `format` is empty, for the shortest text, or a letter with an optional precision of up to 99:
///
///     D5  00042          integers only; the precision is the least number of digits
///     X4  002A           likewise; "x" gives lower case
///     F2  1234.50        two decimals by default
///     N0  1,235          likewise
///     P1  12.5 %         likewise
///     E2  1.23E+003      six decimals by default
///     G3  1.23E+03       so many significant digits; G alone, like R, is the shortest text
///
/// Anything else is a pattern, such as "##,###" or "0.0#":
///
///     0 #      a digit; "#" leaves out a leading or trailing zero, so "#" writes 0 as nothing
///     .        the decimal point, left out when no digit follows it
///     ,        between digits, groups thousands; after the last whole digit, divides by 1000
///     % ‰      multiplies by 100 or 1000, and is written
///     E0 E+00  an exponent
///     ;        parts the patterns for positive, negative and zero values; a negative one supplies its own sign
///
/// Other characters stand for themselves, as do any in quotes or after a backslash.
///
/// Rounding is as a reader would do it from the shortest text, a half away from zero: 2.675 is "2.68" in F2. What
/// rounds to zero has no minus sign.
std::optional<std::string> TryFormatNumber(Number number, std::string_view format);
/// Appends the text to `text` instead, which is left as it was when the format refuses the number. Allocates only to
/// grow `text`.
bool TryAppendNumber(std::string& text, Number number, std::string_view format);
std::string FormatNumber(Number number, std::string_view format);

}  // namespace platform
