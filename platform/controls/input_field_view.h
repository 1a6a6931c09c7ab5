#pragma once

#include <optional>
#include <string>

#include "platform/controls/input_field_parts.h"

namespace platform {

class Text;
class TextLayout;

/// How an input field looks: it scrolls the label's text within the label's rectangle, and draws the caret and the
/// selection behind it. Offsets are bytes of the label's text. Part of its field; does nothing without a label.
class InputFieldView {
public:
    struct Cursor {
        size_t anchor = 0;
        size_t caret = 0;
        /// What lies between the two is underlined rather than selected.
        bool isComposition = false;
        bool caretIsLit = true;
        float caretWidth = 1;
        Color caretColor;
        Color selectionColor;
    };

    Ref<Text> label() const { return label_; }
    /// Takes its parts off the former label.
    void setLabel(Ref<Text> label);

    void ShowText(std::string text, bool multiLine);
    /// Once a frame; with no cursor when the field is not focused. Rebuilds only what has changed.
    void Update(const std::optional<Cursor>& cursor);

    /// The next update scrolls as little as it must to show the caret.
    void FollowCaret() { followsCaret_ = true; }
    void Rewind() { scroll_ = {}; }
    /// Downwards. False when it is at that end already.
    bool ScrollByLines(float lines);

    std::optional<size_t> OffsetUnder(Vector2 screenPoint, Ref<Camera> camera) const;
    /// As of the last update.
    Rect CaretOnScreen() const;

private:
    void Scroll(const TextLayout& layout, const std::optional<Cursor>& cursor);
    void DrawMarks(const TextLayout& layout, const Cursor& cursor);
    void AddSpan(const TextLayout& layout, const Cursor& cursor);
    void AddMark(const Rect& rect);
    void RequireMarks();

    Ref<Text> label_;
    Ref<TextMarks> marks_;
    bool multiLine_ = false;

    /// From the start of the text, to the right and downwards, and how far that can go.
    Vector2 scroll_;
    Vector2 scrollRange_;
    bool followsCaret_ = false;
    TextWindow::Framing framing_;
    /// In the label's space, before scrolling.
    Rect caret_;
    std::vector<Rect> rects_;
};

}  // namespace platform
