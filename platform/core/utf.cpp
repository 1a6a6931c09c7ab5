#include "platform/core/utf.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace platform {
namespace {

/// The number of bytes before the first broken sequence.
size_t ValidPrefixSize(std::string_view text) {
    std::string_view rest = text;
    while (!rest.empty()) {
        const Utf8Character character = FirstCharacter(rest);
        if (character.malformed) break;
        rest.remove_prefix(character.size);
    }
    return text.size() - rest.size();
}

}  // namespace

Utf8Character detail::DecodeMultiByte(std::string_view text) {
    const auto available = static_cast<int32_t>(std::min<size_t>(text.size(), U8_MAX_LENGTH));
    int32_t size = 0;
    UChar32 codePoint = 0;
    U8_NEXT(text.data(), size, available, codePoint);
    const bool malformed = codePoint < 0;
    return {malformed ? kReplacementCharacter : static_cast<char32_t>(codePoint), static_cast<unsigned char>(size),
            malformed};
}

size_t Utf16Length(std::string_view text) {
    size_t length = 0;
    for (const char32_t codePoint : CodePoints(text)) length += U16_LENGTH(codePoint);
    return length;
}

std::string_view CutToUtf16Length(std::string_view text, size_t maxUnits) {
    // No character has more units than bytes.
    if (text.size() <= maxUnits) return text;
    std::string_view rest = text;
    for (size_t units = 0; !rest.empty();) {
        const Utf8Character character = FirstCharacter(rest);
        units += U16_LENGTH(character.codePoint);
        if (units > maxUnits) break;
        rest.remove_prefix(character.size);
    }
    return text.substr(0, text.size() - rest.size());
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    units.reserve(text.size());
    for (const char16_t unit : Utf16Units(text)) units += unit;
    return units;
}

std::string ToUtf8(std::u16string_view units) {
    std::string text;
    text.reserve(units.size());
    for (size_t position = 0; position < units.size();) {
        char32_t codePoint = 0;
        U16_NEXT(units, position, units.size(), codePoint);
        AppendUtf8(text, codePoint);
    }
    return text;
}

void AppendUtf8(std::string& text, char32_t codePoint) {
    if (U_IS_SURROGATE(codePoint) || codePoint > 0x10FFFF) codePoint = kReplacementCharacter;
    char bytes[U8_MAX_LENGTH];
    size_t size = 0;
    U8_APPEND_UNSAFE(bytes, size, codePoint);
    text.append(bytes, size);
}

bool IsValidUtf8(std::string_view text) { return ValidPrefixSize(text) == text.size(); }

std::string RepairUtf8(std::string_view text) {
    const size_t validSize = ValidPrefixSize(text);
    std::string repaired(text.substr(0, validSize));
    for (const char32_t codePoint : CodePoints(text.substr(validSize))) AppendUtf8(repaired, codePoint);
    return repaired;
}

}  // namespace platform
