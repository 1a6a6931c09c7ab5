#include "platform/core/number_format.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/decimal_digits.h"
#include "platform/core/error.h"
#include "platform/core/number_parse.h"
#include "platform/core/number_pattern.h"

namespace platform {
namespace {

using detail::DecimalDigits;

constexpr int kMaxPrecision = 99;
constexpr int kDefaultDecimals = 2;
constexpr int kDefaultScientificDecimals = 6;

/// The shortest text takes an exponent when it would have to pad with zeros beyond so many whole digits.
template <class T>
constexpr int kPlainDigits = std::numeric_limits<uint64_t>::digits10 + 1;
template <>
constexpr int kPlainDigits<float> = 7;
template <>
constexpr int kPlainDigits<double> = 15;
/// It also takes one below 0.0001.
constexpr int kLeastPlainExponent = -4;

/// A letter and a precision.
struct StandardFormat {
    /// In upper case.
    char letter = 'G';
    bool lowerCase = false;
    std::optional<int> precision;

    char exponentLetter() const { return lowerCase ? 'e' : 'E'; }
};

/// Nothing for a pattern.
std::optional<StandardFormat> ReadStandardFormat(std::string_view format) {
    if (format.empty()) return StandardFormat();
    const bool lowerCase = format[0] >= 'a' && format[0] <= 'z';
    const char letter = lowerCase ? static_cast<char>(format[0] - 'a' + 'A') : format[0];
    const std::string_view digits = format.substr(1);
    if (letter < 'A' || letter > 'Z' || digits.find_first_not_of("0123456789") != digits.npos) return std::nullopt;
    if (digits.empty()) return StandardFormat{letter, lowerCase, std::nullopt};
    return StandardFormat{letter, lowerCase, TryParseNumber<int>(digits).value_or(kMaxPrecision + 1)};
}

std::string Positional(const DecimalDigits& value, int minWholeDigits, int decimals, bool grouped = false) {
    std::string text;
    if (value.negative()) text += '-';
    for (int power = std::max({value.wholeDigits(), minWholeDigits, 1}) - 1; power >= -decimals; --power) {
        if (power == -1) text += '.';
        value.AppendDigit(text, power, grouped);
    }
    return text;
}

std::string Fixed(DecimalDigits value, const StandardFormat& format, bool grouped) {
    const int decimals = format.precision.value_or(kDefaultDecimals);
    value.RoundToDecimals(decimals);
    return Positional(value, 1, decimals, grouped);
}

std::string Percentage(DecimalDigits value, const StandardFormat& format) {
    value.MultiplyByPowerOfTen(2);
    return Fixed(value, format, true) + " %";
}

std::string Scientific(DecimalDigits value, const StandardFormat& format) {
    const int decimals = format.precision.value_or(kDefaultScientificDecimals);
    const int exponent = value.ToMantissa(1, decimals);
    std::string text = Positional(value, 1, decimals);
    detail::AppendExponent(text, format.exponentLetter(), exponent, 3, true);
    return text;
}

std::string General(DecimalDigits value, const StandardFormat& format, int plainDigits) {
    if (value.isZero()) return Positional(value, 1, 0);
    const bool shortest = format.letter == 'R' || format.precision.value_or(0) == 0;
    const int digits = shortest ? std::max(value.significantDigits(), plainDigits) : *format.precision;
    const int exponent = value.ToMantissa(1, digits - 1);
    const bool plain = exponent >= kLeastPlainExponent && exponent < digits;
    if (plain) value.MultiplyByPowerOfTen(exponent);
    std::string text = Positional(value, 1, value.fractionDigits());
    if (!plain) detail::AppendExponent(text, format.exponentLetter(), exponent, 2, true);
    return text;
}

std::string Hexadecimal(uint64_t bits, const StandardFormat& format) {
    const int width = format.precision.value_or(1);
    return format.lowerCase ? fmt::format("{:0{}x}", bits, width) : fmt::format("{:0{}X}", bits, width);
}

template <class T>
std::optional<std::string> FormatStandard(T value, const StandardFormat& format) {
    if (format.precision.value_or(0) > kMaxPrecision) return std::nullopt;
    const DecimalDigits digits(value);
    if constexpr (std::same_as<T, Number::Integer>) {
        if (format.letter == 'D') return Positional(digits, format.precision.value_or(1), 0);
        if (format.letter == 'X') return Hexadecimal(value.bits, format);
    }
    if (format.letter == 'F' || format.letter == 'N') return Fixed(digits, format, format.letter == 'N');
    if (format.letter == 'P') return Percentage(digits, format);
    if (format.letter == 'E') return Scientific(digits, format);
    if (format.letter == 'G' || format.letter == 'R') return General(digits, format, kPlainDigits<T>);
    return std::nullopt;
}

template <class T>
std::optional<std::string> Format(T value, std::string_view format) {
    if constexpr (std::floating_point<T>) {
        if (std::isnan(value)) return "NaN";
        if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    }
    if (const auto standard = ReadStandardFormat(format)) return FormatStandard(value, *standard);
    return detail::FormatByPattern(DecimalDigits(value), format);
}

}  // namespace

std::string FormatNumber(Number number) { return FormatNumber(number, {}); }

std::optional<std::string> TryFormatNumber(Number number, std::string_view format) {
    return std::visit([format](auto value) { return Format(value, format); }, number.value);
}

std::string FormatNumber(Number number, std::string_view format) {
    std::optional<std::string> text = TryFormatNumber(number, format);
    if (!text) throw FormatError(fmt::format("\"{}\" is not a format for this number", format));
    return std::move(*text);
}

}  // namespace platform
