#pragma once

#include <string>
#include <string_view>
#include <vector>

// Character classes, trimming, case and splitting for UTF-8 text, by Unicode's tables and never by the locale.
// A returned view points into the argument.

namespace platform {

/// Includes the no-break and ideographic spaces; not the zero-width space or the byte-order mark.
bool IsWhiteSpace(char32_t codePoint);
/// A letter or a decimal digit of any script.
bool IsLetterOrDigit(char32_t codePoint);

/// These remove white space.
std::string_view Trim(std::string_view text);
std::string_view TrimStart(std::string_view text);
std::string_view TrimEnd(std::string_view text);

/// These remove every character that is one of `asciiCharacters`.
std::string_view Trim(std::string_view text, std::string_view asciiCharacters);
std::string_view TrimStart(std::string_view text, std::string_view asciiCharacters);
std::string_view TrimEnd(std::string_view text, std::string_view asciiCharacters);

/// One character for one, whatever stands beside it, so "ß" stays. Malformed bytes pass through unchanged.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

/// Character by character, without normalising: accents count. Negative when `left` sorts first.
int CompareIgnoreCase(std::string_view left, std::string_view right);
inline bool EqualsIgnoreCase(std::string_view left, std::string_view right) {
    return CompareIgnoreCase(left, right) == 0;
}
/// The byte offset of the first match, or `npos`.
size_t FindIgnoreCase(std::string_view text, std::string_view part);
inline bool ContainsIgnoreCase(std::string_view text, std::string_view part) {
    return FindIgnoreCase(text, part) != std::string_view::npos;
}

/// The order for a `std::map` whose keys ignore case.
struct LessIgnoreCase {
    using is_transparent = void;
    bool operator()(std::string_view left, std::string_view right) const { return CompareIgnoreCase(left, right) < 0; }
};

/// Empty entries are kept, so there is always one entry more than there are separators.
std::vector<std::string_view> Split(std::string_view text, char separator);
/// Left to right; what was put in is not searched again. An empty `part` matches nowhere.
std::string ReplaceAll(std::string_view text, std::string_view part, std::string_view replacement);

}  // namespace platform
