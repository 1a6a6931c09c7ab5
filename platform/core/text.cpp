/*
 * Trims, changes case, compares, searches and splits UTF-8 text. Characters are decoded one at a
 * time; ASCII mostly takes a short path and the rest goes to ICU's per-character functions, which
 * depend on no locale. Both case-insensitive operations rest on `FirstMismatch`, which walks two
 * texts in step and compares folded characters. Trimming and `Split` return views into the
 * caller's text, which must outlive them; the case mappings and `ReplaceAll` return new strings.
 */
#include "platform/core/text.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>

#include "platform/core/utf.h"

namespace platform {
namespace {

constexpr size_t kNotFound = std::string_view::npos;
constexpr char32_t kFirstNonAscii = 0x80;

/// The size in bytes of the white-space character that ends `text`; 0 when it ends otherwise.
size_t FinalWhiteSpaceSize(std::string_view text) {
    if (text.empty()) return 0;
    size_t start = text.size() - 1;
    while (start > 0 && U8_IS_TRAIL(text[start])) --start;
    const Utf8Character last = FirstCharacter(text.substr(start));
    // The decoded character must reach exactly to the end. In a space followed by a stray byte
    // 0x80, the walk back stops at the space, whose size 1 falls short of 2, so nothing is
    // trimmed.
    return start + last.size == text.size() && IsWhiteSpace(last.codePoint) ? last.size : 0;
}

// Paths and ids are nearly all ASCII, which is several times faster without the tables.
char32_t Lower(char32_t codePoint) {
    if (codePoint >= kFirstNonAscii) return u_tolower(static_cast<UChar32>(codePoint));
    return codePoint >= 'A' && codePoint <= 'Z' ? codePoint - 'A' + 'a' : codePoint;
}

// Maps one character to one character, so "ß" stays "ß" and does not become "SS".
char32_t Upper(char32_t codePoint) { return u_toupper(static_cast<UChar32>(codePoint)); }

template <char32_t (*Map)(char32_t)>
std::string MapCase(std::string_view text) {
    std::string mapped;
    // Only a first guess, as a mapped character may differ in size: "Ⱥ" takes two bytes and its
    // lower case "ⱥ" three.
    mapped.reserve(text.size());
    while (!text.empty()) {
        const Utf8Character character = FirstCharacter(text);
        if (character.malformed) {
            // Malformed bytes are copied as they are, so mapping case does not lose them.
            mapped += text.substr(0, character.size);
        } else if (character.codePoint < kFirstNonAscii) {
            mapped += static_cast<char>(Map(character.codePoint));
        } else {
            AppendUtf8(mapped, Map(character.codePoint));
        }
        text.remove_prefix(character.size);
    }
    return mapped;
}

/// Below every character, so that a text sorts before those that it begins.
constexpr UChar32 kEndOfText = -1;

UChar32 Folded(const CodePoints& position) {
    if (position == position.end()) return kEndOfText;
    if (*position < kFirstNonAscii) return static_cast<UChar32>(Lower(*position));
    // Folding unites what lower case keeps apart: "ς" and "σ" both fold to "σ".
    return u_foldCase(static_cast<UChar32>(*position), U_FOLD_CASE_DEFAULT);
}

struct Mismatch {
    UChar32 left;
    UChar32 right;
};

/// The first folded characters that differ; `kEndOfText` twice for equal texts.
Mismatch FirstMismatch(std::string_view leftText, std::string_view rightText) {
    for (CodePoints left(leftText), right(rightText);; ++left, ++right) {
        const Mismatch pair = {Folded(left), Folded(right)};
        // If just one text has ended, its `kEndOfText` differs from any character, so neither
        // position is advanced past its end.
        if (pair.left != pair.right || pair.left == kEndOfText) return pair;
    }
}

}  // namespace

bool IsWhiteSpace(char32_t codePoint) {
    if (codePoint < kFirstNonAscii) return codePoint == ' ' || (codePoint >= '\t' && codePoint <= '\r');
    return u_isUWhiteSpace(static_cast<UChar32>(codePoint));
}

bool IsLetterOrDigit(char32_t codePoint) { return u_isalnum(static_cast<UChar32>(codePoint)); }

std::string_view Trim(std::string_view text) { return TrimEnd(TrimStart(text)); }

std::string_view TrimStart(std::string_view text) {
    for (Utf8Character first = FirstCharacter(text); IsWhiteSpace(first.codePoint); first = FirstCharacter(text)) {
        text.remove_prefix(first.size);
    }
    return text;
}

std::string_view TrimEnd(std::string_view text) {
    while (const size_t size = FinalWhiteSpaceSize(text)) text.remove_suffix(size);
    return text;
}

std::string_view Trim(std::string_view text, std::string_view asciiCharacters) {
    return TrimEnd(TrimStart(text, asciiCharacters), asciiCharacters);
}

// The set is matched byte by byte. A non-ASCII character in it would match its bytes singly and
// could cut other characters apart.
std::string_view TrimStart(std::string_view text, std::string_view asciiCharacters) {
    // When every byte is in the set the search gives `npos`, which `substr` would throw on; the
    // minimum turns it into an empty result.
    return text.substr(std::min(text.find_first_not_of(asciiCharacters), text.size()));
}

std::string_view TrimEnd(std::string_view text, std::string_view asciiCharacters) {
    const size_t last = text.find_last_not_of(asciiCharacters);
    return text.substr(0, last == kNotFound ? 0 : last + 1);
}

std::string ToLower(std::string_view text) { return MapCase<Lower>(text); }
std::string ToUpper(std::string_view text) { return MapCase<Upper>(text); }

int CompareIgnoreCase(std::string_view left, std::string_view right) {
    const Mismatch mismatch = FirstMismatch(left, right);
    // Only the sign has a meaning. "ab" against "abc" gives -1 - 99 = -100. Code points are small
    // enough that the subtraction cannot overflow.
    return mismatch.left - mismatch.right;
}

size_t FindIgnoreCase(std::string_view text, std::string_view part) {
    for (std::string_view rest = text;; rest.remove_prefix(FirstCharacter(rest).size)) {
        // `part` is used up, so it matches at the start of `rest`. For "LL" in "Hello" that
        // happens at "llo", giving 5 - 3 = 2, a byte offset. An empty `part` matches at 0, even in
        // an empty text, because this test comes before the one for the end.
        if (FirstMismatch(rest, part).right == kEndOfText) return text.size() - rest.size();
        if (rest.empty()) return kNotFound;
    }
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> entries;
    for (size_t end; (end = text.find(separator)) != kNotFound; text.remove_prefix(end + 1)) {
        entries.push_back(text.substr(0, end));
    }
    // What follows the last separator is added even when empty, so "a,,b" gives three entries and
    // an empty text gives one empty entry.
    entries.push_back(text);
    return entries;
}

std::string ReplaceAll(std::string_view text, std::string_view part, std::string_view replacement) {
    // An empty `part` would be found at 0 each time without shortening `text`, and the loop would
    // not end.
    if (part.empty()) return std::string(text);
    std::string replaced;
    // The search goes on behind each match and never looks into the replacement: "aaa" with "aa"
    // replaced by "b" gives "ba".
    for (size_t start; (start = text.find(part)) != kNotFound; text.remove_prefix(start + part.size())) {
        replaced.append(text.substr(0, start)).append(replacement);
    }
    replaced += text;
    return replaced;
}

}  // namespace platform
