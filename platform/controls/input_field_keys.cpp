/*
 * Turns key presses into caret moves, erasures, clipboard work and submission. HandleKey works out
 * whether Shift extends the selection and whether a command key widens the step, then moves the
 * caret to a place that the helpers compute, or erases up to it. Escape and Return only set
 * leaving_, which the next late update acts on.
 */
#include "platform/controls/input_field.h"
#include "platform/text/text.h"

namespace platform {

void InputField::HandleKey(const KeyInput& input) {
    const bool extend = input.modifiers.shift;
    // Some layouts type letters with Control and Alt together.
    const bool command = (input.modifiers.control && !input.modifiers.alt) || input.modifiers.meta;
    // With 2 to 5 selected, a plain Left goes to 2 and a plain Right to 5, wherever the caret was.
    const bool collapses = editor_.hasSelection() && !extend && !command;
    switch (input.key) {
        case Key::Left:
            return MoveCaret(collapses ? editor_.selectionBegin() : StepBack(command), extend);
        case Key::Right:
            return MoveCaret(collapses ? editor_.selectionEnd() : StepForward(command), extend);
        case Key::Up:
            return MoveByLines(-1, extend);
        case Key::Down:
            return MoveByLines(1, extend);
        case Key::Home:
            return MoveCaret(command ? 0 : LineEdge(false), extend);
        case Key::End:
            return MoveCaret(command ? editor_.length() : LineEdge(true), extend);
        case Key::Backspace:
            return Edit([&] { editor_.EraseTowards(StepBack(command)); });
        case Key::Delete:
            return Edit([&] { editor_.EraseTowards(StepForward(command)); });
        case Key::Return:
        case Key::KeypadEnter:
            return HandleReturn(input);
        case Key::Escape:
            leaving_ = true;
            return;
        default:
            if (command) HandleShortcut(input.key);
    }
}

void InputField::HandleShortcut(Key key) {
    if (key == Key::A) {
        SetSelection(0, static_cast<int32_t>(editor_.length()));
    } else if (key == Key::V) {
        // Through Type, so that the limit and the validator hold for pasted text too.
        Type(Clipboard::text());
    } else if ((key == Key::C || key == Key::X) && editor_.hasSelection() && !masked_) {
        Clipboard::setText(std::string(editor_.selectedText()));
        if (key == Key::X) Edit([&] { editor_.EraseTowards(editor_.caret()); });
    }
}

void InputField::HandleReturn(const KeyInput& input) {
    if (multiLine_) return Type("\n");
    // Holding the key down submits once.
    if (input.repeat) return;
    // Set before the event: a listener that activates the field again clears it through
    // BeginEditing, and the field keeps the focus.
    leaving_ = Input::screenKeyboardVisible();
    onSubmit.InvokeGuarded(std::string(text()));
}

// A masked text counts as one word, so that the caret does not give away where its spaces are.

size_t InputField::StepBack(bool byWord) const {
    if (byWord) return masked_ ? 0 : editor_.WordStartBefore(editor_.caret());
    // The maximum comes before the subtraction because places are unsigned: at 0 this gives 1 - 1
    // = 0.
    return std::max<size_t>(editor_.caret(), 1) - 1;
}

size_t InputField::StepForward(bool byWord) const {
    if (byWord) return masked_ ? editor_.length() : editor_.WordEndAfter(editor_.caret());
    return editor_.caret() + 1;
}

size_t InputField::LineEdge(bool end) const {
    if (!multiLine_ || !label()) return end ? editor_.length() : 0;
    const TextLayout& layout = label()->layout();
    const TextLine& line = layout.lines()[layout.CaretAt(ShownOffset(editor_.caret())).line];
    // A line with firstCaret 10 and caretCount 6 owns carets 10 to 15, so its end is 15.
    return PlaceOfShown(layout.carets()[line.firstCaret + (end ? line.caretCount - 1 : 0)].offset);
}

void InputField::MoveByLines(int32_t lines, bool extend) {
    const size_t farEnd = lines < 0 ? 0 : editor_.length();
    if (!label()) return MoveCaret(farEnd, extend);
    const TextLayout& layout = label()->layout();
    const TextCaret from = layout.CaretAt(ShownOffset(editor_.caret()));
    const int64_t line = static_cast<int64_t>(from.line) + lines;
    if (line < 0 || line >= std::ssize(layout.lines())) return MoveCaret(farEnd, extend);

    const float x = columnX_.value_or(from.x);
    MoveCaret(PlaceOfShown(layout.NearestCaretOnLine(line, x).offset), extend);
    // Restored last, since MoveCaret clears it through ShowCaret. A caret that starts at x 80 and
    // crosses a line ending at 30 thus returns to 80 on the next long one.
    columnX_ = x;
}

}  // namespace platform
