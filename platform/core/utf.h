#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

// Strings are UTF-8, while limits, cuts and the string hashes count UTF-16 units. Everything here accepts malformed
// bytes and reads each broken sequence as one U+FFFD, so a text and its repaired form always measure the same.

namespace platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Utf8Character {
    char32_t codePoint = 0;
    /// The bytes that it takes up in the text.
    unsigned char size = 0;
    bool malformed = false;
};

namespace detail {

Utf8Character DecodeMultiByte(std::string_view text);

inline constexpr char32_t kFirstPairedCodePoint = 0x10000;

}  // namespace detail

/// The character that `text` begins with; one of size 0 when it is empty.
inline Utf8Character FirstCharacter(std::string_view text) {
    if (text.empty()) return {};
    const auto lead = static_cast<unsigned char>(text.front());
    return lead < 0x80 ? Utf8Character{lead, 1} : detail::DecodeMultiByte(text);
}

/// `for (char32_t codePoint : CodePoints(text))`. Allocates nothing; the text must outlive the walk.
class CodePoints {
public:
    explicit CodePoints(std::string_view text) : rest_(text), current_(FirstCharacter(text)) {}

    CodePoints begin() const { return *this; }
    std::default_sentinel_t end() const { return {}; }

    char32_t operator*() const { return current_.codePoint; }
    bool operator==(std::default_sentinel_t) const { return rest_.empty(); }
    CodePoints& operator++() {
        rest_.remove_prefix(current_.size);
        current_ = FirstCharacter(rest_);
        return *this;
    }

private:
    std::string_view rest_;
    Utf8Character current_;
};

/// `for (char16_t unit : Utf16Units(text))`. Allocates nothing; the text must outlive the walk.
class Utf16Units {
public:
    explicit Utf16Units(std::string_view text) : codePoints_(text) {}

    Utf16Units begin() const { return *this; }
    std::default_sentinel_t end() const { return {}; }

    char16_t operator*() const {
        if (!paired()) return static_cast<char16_t>(*codePoints_);
        const char32_t offset = *codePoints_ - detail::kFirstPairedCodePoint;
        return static_cast<char16_t>(atSecondHalf_ ? 0xDC00 + (offset & 0x3FF) : 0xD800 + (offset >> 10));
    }
    bool operator==(std::default_sentinel_t end) const { return codePoints_ == end; }
    Utf16Units& operator++() {
        atSecondHalf_ = paired() && !atSecondHalf_;
        if (!atSecondHalf_) ++codePoints_;
        return *this;
    }

private:
    bool paired() const { return *codePoints_ >= detail::kFirstPairedCodePoint; }

    CodePoints codePoints_;
    bool atSecondHalf_ = false;
};

size_t Utf16Length(std::string_view text);
/// The longest start of `text` that has at most `maxUnits` UTF-16 units and ends on a whole character.
std::string_view CutToUtf16Length(std::string_view text, size_t maxUnits);

std::u16string ToUtf16(std::string_view text);
/// Half of a surrogate pair on its own becomes U+FFFD.
std::string ToUtf8(std::u16string_view units);
/// A surrogate, or a value past U+10FFFF, is written as U+FFFD.
void AppendUtf8(std::string& text, char32_t codePoint);

bool IsValidUtf8(std::string_view text);
/// Replaces each broken sequence by U+FFFD. A byte-order mark is a character like any other, and stays.
std::string RepairUtf8(std::string_view text);

}  // namespace platform
