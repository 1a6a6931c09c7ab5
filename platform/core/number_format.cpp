#include "platform/core/number_format.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>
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

void AppendPositional(std::string& text, const DecimalDigits& value, int minWholeDigits, int decimals,
                      bool grouped = false) {
    if (value.negative()) text += '-';
    for (int power = std::max({value.wholeDigits(), minWholeDigits, 1}) - 1; power >= -decimals; --power) {
        if (power == -1) text += '.';
        value.AppendDigit(text, power, grouped);
    }
}

void AppendFixed(std::string& text, DecimalDigits value, const StandardFormat& format, bool grouped) {
    const int decimals = format.precision.value_or(kDefaultDecimals);
    value.RoundToDecimals(decimals);
    AppendPositional(text, value, 1, decimals, grouped);
}

void AppendPercentage(std::string& text, DecimalDigits value, const StandardFormat& format) {
    value.MultiplyByPowerOfTen(2);
    AppendFixed(text, value, format, true);
    text += " %";
}

void AppendScientific(std::string& text, DecimalDigits value, const StandardFormat& format) {
    const int decimals = format.precision.value_or(kDefaultScientificDecimals);
    const int exponent = value.ToMantissa(1, decimals);
    AppendPositional(text, value, 1, decimals);
    detail::AppendExponent(text, format.exponentLetter(), exponent, 3, true);
}

void AppendGeneral(std::string& text, DecimalDigits value, const StandardFormat& format, int plainDigits) {
    if (value.isZero()) return AppendPositional(text, value, 1, 0);
    const bool shortest = format.letter == 'R' || format.precision.value_or(0) == 0;
    const int digits = shortest ? std::max(value.significantDigits(), plainDigits) : *format.precision;
    const int exponent = value.ToMantissa(1, digits - 1);
    const bool plain = exponent >= kLeastPlainExponent && exponent < digits;
    if (plain) value.MultiplyByPowerOfTen(exponent);
    AppendPositional(text, value, 1, value.fractionDigits());
    if (!plain) detail::AppendExponent(text, format.exponentLetter(), exponent, 2, true);
}

void AppendHexadecimal(std::string& text, uint64_t bits, const StandardFormat& format) {
    const int width = format.precision.value_or(1);
    if (format.lowerCase) {
        fmt::format_to(std::back_inserter(text), "{:0{}x}", bits, width);
    } else {
        fmt::format_to(std::back_inserter(text), "{:0{}X}", bits, width);
    }
}

template <class T>
bool AppendStandard(std::string& text, T value, const StandardFormat& format) {
    if (format.precision.value_or(0) > kMaxPrecision) return false;
    const DecimalDigits digits(value);
    const char letter = format.letter;
    if constexpr (std::same_as<T, Number::Integer>) {
        if (letter == 'D') {
            AppendPositional(text, digits, format.precision.value_or(1), 0);
        } else if (letter == 'X') {
            AppendHexadecimal(text, value.bits, format);
        }
        if (letter == 'D' || letter == 'X') return true;
    }
    if (letter == 'F' || letter == 'N') {
        AppendFixed(text, digits, format, letter == 'N');
    } else if (letter == 'P') {
        AppendPercentage(text, digits, format);
    } else if (letter == 'E') {
        AppendScientific(text, digits, format);
    } else if (letter == 'G' || letter == 'R') {
        AppendGeneral(text, digits, format, kPlainDigits<T>);
    } else {
        return false;
    }
    return true;
}

template <class T>
bool Append(std::string& text, T value, std::string_view format) {
    if constexpr (std::floating_point<T>) {
        if (std::isnan(value) || std::isinf(value)) {
            text += std::isnan(value) ? "NaN" : value < 0 ? "-Infinity" : "Infinity";
            return true;
        }
    }
    if (const auto standard = ReadStandardFormat(format)) return AppendStandard(text, value, *standard);
    detail::AppendByPattern(text, DecimalDigits(value), format);
    return true;
}

}  // namespace

std::string FormatNumber(Number number) { return FormatNumber(number, {}); }

bool TryAppendNumber(std::string& text, Number number, std::string_view format) {
    const size_t start = text.size();
    const bool written = std::visit([&](auto value) { return Append(text, value, format); }, number.value);
    if (!written) text.resize(start);
    return written;
}

std::optional<std::string> TryFormatNumber(Number number, std::string_view format) {
    std::string text;
    if (!TryAppendNumber(text, number, format)) return std::nullopt;
    return text;
}

std::string FormatNumber(Number number, std::string_view format) {
    std::optional<std::string> text = TryFormatNumber(number, format);
    if (!text) throw FormatError(fmt::format("\"{}\" is not a format for this number", format));
    return std::move(*text);
}

}  // namespace platform
