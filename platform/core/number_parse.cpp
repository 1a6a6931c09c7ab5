#include "platform/core/number_parse.h"

#include <fmt/core.h>

#include <charconv>
#include <limits>

#include "platform/core/error.h"
#include "platform/core/text.h"
#include "platform/core/utf.h"

namespace platform {
namespace {

/// Removes one leading sign; true for a minus.
bool TakeSign(std::string_view& text) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    return negative;
}

template <class T, class Notation>
std::optional<T> ReadWhole(std::string_view text, Notation notation) {
    const char* const end = text.data() + text.size();
    T value{};
    const auto [stop, error] = std::from_chars(text.data(), end, value, notation);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

template <std::integral Int>
std::optional<Int> ReadAfterSign(std::string_view digits, bool negative) {
    const std::optional<uint64_t> magnitude = ReadWhole<uint64_t>(digits, 10);
    using Limits = std::numeric_limits<Int>;
    const uint64_t limit = negative ? 0 - static_cast<uint64_t>(Limits::min()) : static_cast<uint64_t>(Limits::max());
    if (!magnitude || *magnitude > limit) return std::nullopt;
    return static_cast<Int>(negative ? 0 - *magnitude : *magnitude);
}

template <std::floating_point Real>
std::optional<Real> ReadAfterSign(std::string_view digits, bool negative) {
    // from_chars would also take a second sign, "inf" and "nan(...)".
    const bool numeric = digits.find_first_of("0123456789.") == 0;
    if (!numeric && !EqualsIgnoreCase(digits, "Infinity") && !EqualsIgnoreCase(digits, "NaN")) return std::nullopt;
    const std::optional<Real> magnitude = ReadWhole<Real>(digits, std::chars_format::general);
    if (!magnitude) return std::nullopt;
    return negative ? -*magnitude : *magnitude;
}

}  // namespace

namespace detail {

template <class Widest>
std::optional<Widest> ReadDecimal(std::string_view text) {
    text = Trim(text);
    const bool negative = TakeSign(text);
    return ReadAfterSign<Widest>(text, negative);
}

template std::optional<int64_t> ReadDecimal(std::string_view);
template std::optional<uint64_t> ReadDecimal(std::string_view);
template std::optional<float> ReadDecimal(std::string_view);
template std::optional<double> ReadDecimal(std::string_view);

std::optional<uint64_t> ReadHex(std::string_view text) { return ReadWhole<uint64_t>(Trim(text), 16); }

void ThrowUnreadable(std::string_view text, std::string_view expected) {
    constexpr size_t kMaxQuoted = 64;
    throw FormatError(fmt::format("\"{}\" is not {}", CutToUtf16Length(text, kMaxQuoted), expected));
}

}  // namespace detail

std::optional<bool> TryParseBool(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

}  // namespace platform
