#pragma once

#include <span>
#include <string>

#include "platform/text/shaped_text.h"
#include "platform/text/text_settings.h"

namespace platform {

/// A place where a caret can stand: before a character, or at the end of a line.
struct TextCaret {
    /// In bytes of the text.
    size_t offset = 0;
    size_t line = 0;
    float x = 0;
};

struct TextLine {
    /// In bytes of the text. The line break that ends it lies outside; the spaces at which it wrapped lie inside.
    size_t begin = 0;
    size_t end = 0;
    /// As high as the distance between lines.
    Rect bounds;
    float baseline = 0;
    /// Its places in `TextLayout::carets`.
    size_t firstCaret = 0;
    size_t caretCount = 0;
};

/// Where the lines and characters of a text lie, in the units of the settings' area. It draws nothing, and does not
/// depend on the scale factor. Main thread only.
///
/// There is always a line and a caret, even with no text or no font.
class TextLayout {
public:
    TextLayout() { Update({}, {}); }

    /// Shapes again only when the text or its font has changed.
    void Update(std::string_view text, const TextSettings& settings);

    /// The size in use: the one that best fit chose, if it is on.
    int32_t fontSize() const { return fontSize_; }
    /// Top to bottom, without those truncated.
    std::span<const TextLine> lines() const { return lines_; }
    /// In text order. Caret `i` stands before cluster `i`; a wrapped line's end is the next line's first place.
    std::span<const TextCaret> carets() const { return carets_; }
    const ShapedText& shaped() const { return shaped_; }

    /// The last caret at or before `offset`, or else the first.
    const TextCaret& CaretAt(size_t offset) const;
    const TextCaret& NearestCaret(Vector2 point) const;
    /// A line past the last counts as the last.
    const TextCaret& NearestCaretOnLine(size_t line, float x) const;

    /// What the whole text needs at the settings' own `fontSize`: the width at which nothing wraps, and the height at
    /// the area's width. Rounded up to whole units.
    float PreferredWidth() const;
    float PreferredHeight() const;

private:
    struct Extent {
        Vector2 size;
        bool splitsWord = false;
    };

    float WrapWidth() const;
    Extent Measure(int32_t fontSize, float width) const;
    bool Fits(int32_t fontSize) const;
    int32_t ChooseFontSize() const;
    void BreakLines();
    void AlignLines();

    std::string text_;
    TextSettings settings_;
    ShapedText shaped_;
    /// In ems.
    float ascent_ = 0;
    float lineHeight_ = 0;

    int32_t fontSize_ = 0;
    std::vector<TextLine> lines_;
    std::vector<TextCaret> carets_;
};

}  // namespace platform
