#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

// Numbers from text, the same in every locale. The whole text must be the number, but for white space around it, and
// the number must fit the type. Where a `Try` form gives nothing, the plain form throws a `FormatError`.

namespace platform {

namespace detail {

/// There are instances for int64_t, uint64_t, float and double.
template <class Widest>
std::optional<Widest> ReadDecimal(std::string_view text);
std::optional<uint64_t> ReadHex(std::string_view text);

template <class Int, class Widest>
std::optional<Int> Narrowed(std::optional<Widest> value) {
    if (!value || !std::in_range<Int>(*value)) return std::nullopt;
    return static_cast<Int>(*value);
}

[[noreturn]] void ThrowUnreadable(std::string_view text, std::string_view expected);

template <class T>
T ValueOrThrow(std::optional<T> value, std::string_view text, std::string_view expected) {
    if (!value) ThrowUnreadable(text, expected);
    return *value;
}

}  // namespace detail

/// An optional sign and decimal digits. A float or double may also have a fraction and an exponent, or be "Infinity"
/// or "NaN"; one that would overflow, or vanish to zero, does not fit.
template <class T>
std::optional<T> TryParseNumber(std::string_view text) {
    if constexpr (std::floating_point<T>) {
        return detail::ReadDecimal<T>(text);
    } else {
        using Widest = std::conditional_t<std::signed_integral<T>, int64_t, uint64_t>;
        return detail::Narrowed<T>(detail::ReadDecimal<Widest>(text));
    }
}

template <class T>
T ParseNumber(std::string_view text) {
    return detail::ValueOrThrow(TryParseNumber<T>(text), text, "a number in range");
}

/// Hexadecimal digits in either case, without a sign or "0x".
template <std::unsigned_integral Int>
std::optional<Int> TryParseHex(std::string_view text) {
    return detail::Narrowed<Int>(detail::ReadHex(text));
}

template <std::unsigned_integral Int>
Int ParseHex(std::string_view text) {
    return detail::ValueOrThrow(TryParseHex<Int>(text), text, "a hexadecimal number in range");
}

/// "true" or "false" in any letter case.
std::optional<bool> TryParseBool(std::string_view text);

inline bool ParseBool(std::string_view text) { return detail::ValueOrThrow(TryParseBool(text), text, "true or false"); }

}  // namespace platform
