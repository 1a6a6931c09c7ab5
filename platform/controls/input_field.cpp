/*
 * Turns selection, pointer, keyboard and input-method events into edits of one text, and keeps a
 * label showing the result. Changes to the text go through Edit, which runs them on editor_,
 * refreshes label and caret, and then raises onValueChanged if the text differs. What is still
 * being composed stays apart in composition_ and is spliced in for display until CommitComposition
 * types it. The late update carries out a pending leave, repeats a resting drag, updates the view
 * and renews the text entry request, in that order.
 */
#include "platform/controls/input_field.h"

#include "platform/core/utf.h"
#include "platform/device/frame_time.h"
#include "platform/text/text.h"

namespace platform {
namespace {

constexpr double kBlinkSeconds = 0.53;
/// How often a drag that rests beyond the label's edge moves the selection on.
constexpr double kDragRepeatSeconds = 0.06;
constexpr float kLinesPerNotch = 3;

// Shared by all fields. EndEditing leaves `field` in place, so a field's own focused_ tells
// whether it is being edited. Sessions are counted across fields, so that a field taking over does
// not repeat the number of the one before.
struct Focus {
    Ref<InputField> field;
    uint32_t lastSession = 0;
};

Focus& TheFocus() {
    static Focus focus;
    return focus;
}

}  // namespace

void InputField::setText(std::string_view text) {
    if (text == editor_.text() && composition_.empty()) return;
    // The view may point into this field's own text, which the edit replaces.
    const std::string wanted(text);
    // An assignment discards the composition. It is emptied before the edit, or ShowText would
    // splice it into the new text.
    if (!std::exchange(composition_, {}).empty()) RestartTextEntry();
    if (!focused_) view_.Rewind();
    Edit([&] { editor_.setText(wanted); });
}

void InputField::setLabel(Ref<Text> label) {
    view_.setLabel(label);
    ShowText();
}

void InputField::setPlaceholder(Ref<Graphic> placeholder) {
    placeholder_ = placeholder;
    ShowText();
}

void InputField::setMultiLine(bool multiLine) {
    multiLine_ = multiLine;
    ShowText();
}

void InputField::setMasked(bool masked) {
    masked_ = masked;
    ShowText();
    ShowCaret();
}

void InputField::Activate() {
    if (!IsOperable()) return;
    Select();
    BeginEditing();
}

void InputField::Deactivate() {
    Deselect();
    EndEditing();
}

void InputField::SetSelection(int32_t anchor, int32_t caret) {
    CommitComposition();
    // Places are unsigned, so a negative number would turn into a huge one; -1 becomes 0 here.
    editor_.Select(std::max(anchor, 0), std::max(caret, 0));
    ShowCaret();
}

void InputField::OnSelect() { BeginEditing(); }
void InputField::OnDeselect() { EndEditing(); }

void InputField::OnKeyboardInput(const InputEvent& input) {
    // A field that stops being interactable in mid-edit keeps the focus until the late update, but
    // takes no input meanwhile.
    if (!focused_ || !IsInteractable()) return;
    if (const auto* typed = std::get_if<TextInput>(&input)) return Type(typed->text);
    if (const auto* composed = std::get_if<CompositionInput>(&input)) return Compose(composed->text);
    // While it composes, the keys are the input method's.
    const auto* key = std::get_if<KeyInput>(&input);
    if (key && key->down && composition_.empty()) HandleKey(*key);
}

/// A finger may be about to scroll the form, which should not bring the keyboard up: the field waits for its click.
bool InputField::SelectsOnPress(const PointerEvent& event) const {
    return event.pointerId == kMousePointerId || Input::screenKeyboardVisible();
}

void InputField::OnPointerDown(PointerEvent& event) {
    // Read before the base call, which may focus the field. Gaining the focus selects everything,
    // and Shift must not extend from that anchor.
    const bool wasFocused = focused_;
    Selectable::OnPointerDown(event);
    if (!focused_ || !IsOperatedBy(event)) return;
    PointAt(event, wasFocused && Input::modifiers().shift);
    // PointAt has just put the caret under the pointer, so the word is looked up there. A masked
    // text has no words to show, so a double click takes all of it.
    if (event.clickCount == 2 && !masked_) {
        editor_.SelectWordAt(editor_.caret());
    } else if (event.clickCount >= 2) {
        editor_.Select(0, editor_.length());
    }
}

void InputField::OnPointerClick(PointerEvent& event) {
    if (!IsOperatedBy(event)) return;
    if (!focused_) {
        Activate();
        // Activate has selected the whole text; this narrows it to a caret where the finger was.
        if (focused_) PointAt(event, false);
    } else if (event.pointerId != kMousePointerId && !Input::screenKeyboardVisible()) {
        // The player has put the keyboard away, and wants it back.
        RestartTextEntry();
    }
}

DragClaim InputField::ClaimDrag(const PointerEvent& event) const {
    if (!focused_ || !IsOperatedBy(event)) return DragClaim::None;
    if (event.pointerId != kMousePointerId) return DragClaim::Fallback;
    // A hand that shakes during a double click must not undo the selection.
    return event.clickCount >= 2 ? DragClaim::PastThreshold : DragClaim::AtOnce;
}

void InputField::OnDrag(PointerEvent& event) {
    if (!focused_) return;
    // Kept for the late update, which replays it while the pointer rests.
    drag_ = event;
    PointAt(event, true);
}

void InputField::OnEndDrag(PointerEvent&) { drag_.reset(); }

bool InputField::OnWheel(PointerEvent& event) {
    // ScrollByLines counts downwards, hence the minus: a `wheel.y` of -1 moves the text on by 3
    // lines.
    return multiLine_ && view_.ScrollByLines(-event.wheel.y * kLinesPerNotch);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    ShowText();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    EndEditing();
}

void InputField::OnDestroy() { view_.setLabel(nullptr); }

void InputField::OnLateUpdate() {
    if (focused_ && (leaving_ || !IsInteractable())) Deactivate();
    // MoveCaret renews caretMovedAt_, which paces the repeats. PointAt gets a copy because
    // committing a composition can run a listener that ends the edit and so resets drag_.
    if (drag_ && Time::unscaledTime() - caretMovedAt_ >= kDragRepeatSeconds) PointAt(PointerEvent(*drag_), true);
    // Before the request, which reports where this update has put the caret.
    UpdateView();
    RequestTextEntry();
}

void InputField::BeginEditing() {
    leaving_ = false;
    if (focused_ || !IsOperable()) return;
    // Claimed before the former field ends, so that a listener which activates a third field shows
    // up in the check below.
    const Ref<InputField> previous = std::exchange(TheFocus().field, this);
    if (previous && previous != this) previous->EndEditing();
    // A listener of that field may have moved the focus on.
    if (TheFocus().field != this || !IsOperable()) return;
    focused_ = true;
    editor_.Select(0, editor_.length());
    ShowCaret();
    RestartTextEntry();
}

void InputField::EndEditing() {
    // Deactivate can come here twice, through OnDeselect and directly; the exchange lets onEndEdit
    // fire once. With focused_ already false, the restart inside CommitComposition cannot renew
    // the request withdrawn below.
    if (!std::exchange(focused_, false)) return;
    drag_.reset();
    TextEntry::setRequest(std::nullopt);
    CommitComposition();
    if (!multiLine_) view_.Rewind();
    UpdateView();
    onEndEdit.InvokeGuarded(std::string(text()));
}

void InputField::RequestTextEntry() {
    if (focused_) TextEntry::setRequest({{keyboard, multiLine_, masked_, view_.CaretOnScreen(), session_}});
}

void InputField::RestartTextEntry() {
    session_ = ++TheFocus().lastSession;
    RequestTextEntry();
}

/// Some input methods hold a whole word back, and it must not be lost to a click on the send button.
void InputField::CommitComposition() {
    if (composition_.empty()) return;
    // The input method drops its copy first, so that the word is not entered twice.
    RestartTextEntry();
    Type(std::exchange(composition_, {}));
}

void InputField::Edit(const std::function<void()>& change) {
    // Whole texts are compared, so typing "a" over a selected "a" raises no event. The listener
    // comes last, when label and caret are up to date, and gets a copy that its own edits cannot
    // change.
    const std::string before = text();
    change();
    ShowText();
    ShowCaret();
    if (text() != before) onValueChanged.InvokeGuarded(std::string(text()));
}

void InputField::Type(std::string_view typed) {
    // The validator is game code: it works on a copy, so that nothing it does to the field can upset the edit.
    TextEditor edited = editor_;
    edited.Type(typed, {characterLimit, multiLine_, acceptsCharacter});
    Edit([&] { editor_ = std::move(edited); });
}

void InputField::Compose(std::string_view composition) {
    if (composition == composition_) return;
    composition_ = composition;
    // Removes only a selection, which the composition replaces. The text itself does not gain the
    // composition, so without a selection no event follows.
    Edit([&] { editor_.EraseTowards(editor_.caret()); });
}

void InputField::ShowText() {
    std::string shown = masked_ ? std::string(editor_.length(), '*') : text();
    // With the caret after two characters that take 3 bytes, the composition goes in at byte 3, or
    // at 2 when masked.
    shown.insert(ShownOffset(editor_.caret()), masked_ ? std::string(Utf16Length(composition_), '*') : composition_);
    if (placeholder_) placeholder_->setEnabled(shown.empty());
    view_.ShowText(std::move(shown), multiLine_);
}

void InputField::ShowCaret() {
    columnX_.reset();
    caretMovedAt_ = Time::unscaledTime();
    if (focused_) view_.FollowCaret();
}

void InputField::UpdateView() {
    if (!focused_) return view_.Update(std::nullopt);
    const size_t composed = masked_ ? Utf16Length(composition_) : composition_.size();
    // Lit for the first half of each 1.06 seconds since the last move: at 0.5 it shows, at 0.6 it
    // does not, at 1.1 it shows again.
    const bool lit = std::fmod(Time::unscaledTime() - caretMovedAt_, 2 * kBlinkSeconds) < kBlinkSeconds;
    // The anchor stays where the composition starts and the caret goes to its end: at offset 4
    // with 3 bytes composed, they are 4 and 7.
    view_.Update({{.anchor = ShownOffset(editor_.anchor()),
                   .caret = ShownOffset(editor_.caret()) + composed,
                   .isComposition = composed > 0,
                   .caretIsLit = lit && Input::hasFocus(),
                   .caretWidth = caretWidth,
                   .caretColor = caretColor,
                   .selectionColor = selectionColor}});
}

void InputField::MoveCaret(size_t place, bool extend) {
    editor_.Select(extend ? editor_.anchor() : place, place);
    ShowCaret();
}

void InputField::PointAt(const PointerEvent& event, bool extend) {
    // The label still contains the composition, and offsets into it match the editor's places only
    // once that is gone.
    CommitComposition();
    const std::optional<size_t> offset = view_.OffsetUnder(event.position, event.pressCamera);
    if (offset) MoveCaret(PlaceOfShown(*offset), extend);
}

}  // namespace platform
