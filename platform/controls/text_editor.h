#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/delegate.h"

namespace platform {

/// What may be typed or pasted.
struct TypingRules {
    /// In UTF-16 units; 0 or less is no limit.
    int32_t limit = 0;
    bool multiLine = false;
    /// Asked for each code point. Empty accepts all.
    Delegate<bool(char32_t)> accepts;
};

/// A text with a caret and a selection, and nothing of how they look. A plain value.
///
/// A character here is what a reader takes for one: a letter with its marks, or a whole emoji. Places are counted in
/// characters, from 0 to `length`, so that no operation can split one; a place past the end means the end.
class TextEditor {
public:
    const std::string& text() const { return text_; }
    /// Takes any text, repaired to valid UTF-8, and puts the caret at its end.
    void setText(std::string_view text);

    size_t length() const { return starts_.size() - 1; }
    /// In bytes.
    size_t OffsetOf(size_t place) const { return starts_[std::min(place, length())]; }
    /// The first place at or after a byte offset.
    size_t PlaceAt(size_t offset) const;

    size_t caret() const { return caret_; }
    /// The selection's other end; the caret's own place when nothing is selected.
    size_t anchor() const { return anchor_; }
    void Select(size_t anchor, size_t caret);
    size_t selectionBegin() const { return std::min(anchor_, caret_); }
    size_t selectionEnd() const { return std::max(anchor_, caret_); }
    bool hasSelection() const { return anchor_ != caret_; }
    std::string_view selectedText() const { return Between(selectionBegin(), selectionEnd()); }

    /// The start of the word before a place, and the end of the word after it.
    size_t WordStartBefore(size_t place) const;
    size_t WordEndAfter(size_t place) const;
    /// Selects the word, or the run of spaces or signs, at a place.
    void SelectWordAt(size_t place);

    /// Puts in place of the selection those characters of `typed` that the rules accept, as far as the limit has room.
    /// When that is none of them, nothing changes.
    void Type(std::string_view typed, const TypingRules& rules);
    /// Removes the selection, or else what lies between the caret and `place`.
    void EraseTowards(size_t place);

private:
    enum class Sort { Word, Space, Sign };

    std::string_view Between(size_t begin, size_t end) const;
    Sort SortOf(size_t place) const;
    size_t RunStart(size_t place, Sort sort) const;
    size_t RunEnd(size_t place, Sort sort) const;
    void ReplaceSelection(std::string_view replacement);

    std::string text_;
    /// The byte offset of each place.
    std::vector<size_t> starts_{0};
    size_t anchor_ = 0;
    size_t caret_ = 0;
};

}  // namespace platform
