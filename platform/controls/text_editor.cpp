/*
 * Edits text by whole characters: ICU finds their boundaries, `starts_` keeps the byte offset of
 * each, and a place is an index into that table. `setText`, `Type` and `EraseTowards` first settle
 * the selection or the input, then go through `ReplaceSelection`, which renews the text, the table
 * and the caret together. Code that changed `text_` without `starts_` would make every place point
 * at the wrong bytes.
 */
#include "platform/controls/text_editor.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>

#include "platform/core/error.h"
#include "platform/core/text.h"
#include "platform/core/utf.h"

namespace platform {
namespace {

/// The byte offset of each character of valid UTF-8, and of its end.
std::vector<size_t> CharacterStarts(std::string_view text) {
    // ICU functions do nothing once the status holds a failure, so one check after the last call
    // covers them all.
    UErrorCode status = U_ZERO_ERROR;
    const icu::LocalUTextPointer source(utext_openUTF8(nullptr, text.data(), std::ssize(text), &status));
    const icu::LocalUBreakIteratorPointer breaks(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
    if (U_SUCCESS(status)) ubrk_setUText(breaks.getAlias(), source.getAlias(), &status);
    if (U_FAILURE(status)) throw Error(std::string("Cannot split a text into characters: ") + u_errorName(status));

    std::vector<size_t> starts;
    // Offset 0 goes in unasked, so even an empty text gives {0} and `length` can subtract one. An
    // "e" with a combining accent takes three bytes and gives {0, 3}: one character.
    for (int32_t start = 0; start != UBRK_DONE; start = ubrk_next(breaks.getAlias())) starts.push_back(start);
    return starts;
}

bool IsLineBreak(char32_t c) { return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029; }
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

/// One kind of line break, spaces for the breaks and tabs that cannot stay, and no other control characters.
std::string Printable(std::string_view typed, bool multiLine) {
    // "\r\n" is unified first, or it would count as two breaks. "a\r\nb\tc" becomes "a\nb c" with
    // multiple lines and "a b c" without.
    const std::string unified = ReplaceAll(multiLine ? typed : Trim(typed, "\r\n"), "\r\n", "\n");
    std::string printable;
    for (char32_t c : CodePoints(unified)) {
        if (IsLineBreak(c) || c == '\t') {
            printable += multiLine && c != '\t' ? '\n' : ' ';
        } else if (!IsControl(c)) {
            AppendUtf8(printable, c);
        }
    }
    return printable;
}

bool Accepts(const TypingRules& rules, std::string_view character) {
    if (!rules.accepts) return true;
    for (char32_t c : CodePoints(character)) {
        if (!rules.accepts(c)) return false;
    }
    return true;
}

}  // namespace

void TextEditor::setText(std::string_view text) {
    Select(0, length());
    ReplaceSelection(RepairUtf8(text));
}

size_t TextEditor::PlaceAt(size_t offset) const {
    // An offset inside a character gives the place after it: with starts {0, 3}, offset 1 is place
    // 1. The minimum catches offsets beyond the end.
    return std::min<size_t>(std::ranges::lower_bound(starts_, offset) - starts_.begin(), length());
}

void TextEditor::Select(size_t anchor, size_t caret) {
    anchor_ = std::min(anchor, length());
    caret_ = std::min(caret, length());
}

std::string_view TextEditor::Between(size_t begin, size_t end) const {
    return std::string_view(text_).substr(OffsetOf(begin), OffsetOf(end) - OffsetOf(begin));
}

TextEditor::Sort TextEditor::SortOf(size_t place) const {
    // The first code point decides for the whole character, so marks on a letter do not make it a
    // sign.
    const char32_t first = FirstCharacter(Between(place, place + 1)).codePoint;
    return IsLetterOrDigit(first) || first == '_' ? Sort::Word : IsWhiteSpace(first) ? Sort::Space : Sort::Sign;
}

size_t TextEditor::RunStart(size_t place, Sort sort) const {
    while (place > 0 && SortOf(place - 1) == sort) --place;
    return place;
}

size_t TextEditor::RunEnd(size_t place, Sort sort) const {
    while (place < length() && SortOf(place) == sort) ++place;
    return place;
}

size_t TextEditor::WordStartBefore(size_t place) const {
    // Spaces are skipped first, then one run of a single sort: in "one two  ", place 9 goes back
    // to 7 and then to 4.
    place = RunStart(std::min(place, length()), Sort::Space);
    return place == 0 ? 0 : RunStart(place, SortOf(place - 1));
}

size_t TextEditor::WordEndAfter(size_t place) const {
    place = RunEnd(std::min(place, length()), Sort::Space);
    return RunEnd(place, SortOf(place));
}

void TextEditor::SelectWordAt(size_t place) {
    place = std::min(place, length());
    // Just past a word's last letter still means that word.
    if (place > 0 && (place == length() || SortOf(place - 1) == Sort::Word)) --place;
    Select(RunStart(place, SortOf(place)), RunEnd(place, SortOf(place)));
}

void TextEditor::Type(std::string_view typed, const TypingRules& rules) {
    const std::string printable = Printable(typed, rules.multiLine);
    const std::vector<size_t> starts = CharacterStarts(printable);
    // The selection is about to go, so its units are free: with "ell" selected in "hello" and a
    // limit of 5, three more fit.
    size_t units = Utf16Length(text_) - Utf16Length(selectedText());
    std::string accepted;
    for (size_t index = 0; index + 1 < starts.size(); ++index) {
        const auto character = std::string_view(printable).substr(starts[index], starts[index + 1] - starts[index]);
        if (!Accepts(rules, character)) continue;
        units += Utf16Length(character);
        // Stops at the first character without room instead of trying shorter ones after it. An
        // emoji of two units is never halved to fill one.
        if (rules.limit > 0 && units > static_cast<size_t>(rules.limit)) break;
        accepted += character;
    }
    // Replacing with nothing would delete the selection.
    if (!accepted.empty()) ReplaceSelection(accepted);
}

void TextEditor::EraseTowards(size_t place) {
    if (!hasSelection()) Select(caret_, place);
    ReplaceSelection({});
}

void TextEditor::ReplaceSelection(std::string_view replacement) {
    const size_t begin = OffsetOf(selectionBegin());
    // Built aside, so that if splitting throws, `text_` and `starts_` still match.
    std::string changed = text_;
    changed.replace(begin, selectedText().size(), replacement);
    starts_ = CharacterStarts(changed);
    text_ = std::move(changed);
    // The new neighbours may have joined into one character.
    anchor_ = caret_ = PlaceAt(begin + replacement.size());
}

}  // namespace platform
