#pragma once

#include <functional>

#include "platform/controls/input_field_view.h"
#include "platform/controls/selectable.h"
#include "platform/controls/text_editor.h"
#include "platform/input/text_entry.h"

namespace platform {

/// A text that the player can edit, shown in a label. Main thread only.
///
/// It is being edited, or *focused*, from when it becomes the selected object until it stops being that. Escape gives
/// up the focus, as does Return on one line while the on-screen keyboard is up; both only in the frame's late update,
/// so that whoever reads keys in that frame's update still finds the field focused.
class InputField : public Selectable, public IClickHandler, public IDragHandler, public IWheelHandler {
public:
    /// Without what an input method is still composing.
    const std::string& text() const { return editor_.text(); }
    /// Taken as it is: the limit and the validation hold for the player only.
    void setText(std::string_view text);

    /// The field sets its text and its wrapping, turns its rich text off, and scrolls it within its rectangle.
    Ref<Text> label() const { return view_.label(); }
    void setLabel(Ref<Text> label);
    /// Enabled while there is nothing to show.
    Ref<Graphic> placeholder() const { return placeholder_; }
    void setPlaceholder(Ref<Graphic> placeholder);

    bool multiLine() const { return multiLine_; }
    void setMultiLine(bool multiLine);
    /// The label gets one asterisk for each character, nothing can be copied, and the input method is told not to
    /// learn.
    bool masked() const { return masked_; }
    void setMasked(bool masked);

    /// In UTF-16 units; 0 is no limit.
    int32_t characterLimit = 0;
    /// Asked for each code point that is typed or pasted. Empty accepts all.
    Delegate<bool(char32_t)> acceptsCharacter;
    KeyboardKind keyboard = KeyboardKind::Default;
    Color caretColor{0.2f, 0.2f, 0.2f};
    float caretWidth = 1;
    Color selectionColor{0.4f, 0.6f, 1, 0.5f};

    /// For every change, by the player or by assignment.
    Event<const std::string&> onValueChanged;
    /// Return, in a field of one line.
    Event<const std::string&> onSubmit;
    /// It has lost the focus.
    Event<const std::string&> onEndEdit;

    bool isFocused() const { return focused_; }
    /// Selects the field and focuses it, with all its text selected.
    void Activate();
    void Deactivate();

    /// In characters as a reader counts them. The selection lies between the two.
    int32_t caret() const { return static_cast<int32_t>(editor_.caret()); }
    int32_t selectionAnchor() const { return static_cast<int32_t>(editor_.anchor()); }
    void SetSelection(int32_t anchor, int32_t caret);

    void OnSelect() override;
    void OnDeselect() override;
    void OnKeyboardInput(const InputEvent& input) override;
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerClick(PointerEvent& event) override;
    DragClaim ClaimDrag(const PointerEvent& event) const override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;
    bool OnWheel(PointerEvent& event) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool SelectsOnPress(const PointerEvent& event) const override;

private:
    void OnLateUpdate() override;

    void BeginEditing();
    void EndEditing();
    void RequestTextEntry();
    /// Has the input method drop what it holds.
    void RestartTextEntry();
    void CommitComposition();

    /// Runs `change` on the editor, shows the result, and raises the event if the text is another.
    void Edit(const std::function<void()>& change);
    void Type(std::string_view typed);
    void Compose(std::string_view composition);
    /// After anything that alters what the label should say.
    void ShowText();
    /// After the caret has moved.
    void ShowCaret();
    void UpdateView();

    /// Between the editor's places and byte offsets in the label's text.
    size_t ShownOffset(size_t place) const { return masked_ ? place : editor_.OffsetOf(place); }
    size_t PlaceOfShown(size_t offset) const { return masked_ ? offset : editor_.PlaceAt(offset); }
    void MoveCaret(size_t place, bool extend);
    void PointAt(const PointerEvent& event, bool extend);

    // In input_field_keys.cpp.
    void HandleKey(const KeyInput& input);
    void HandleShortcut(Key key);
    void HandleReturn(const KeyInput& input);
    size_t StepBack(bool byWord) const;
    size_t StepForward(bool byWord) const;
    size_t LineEdge(bool end) const;
    void MoveByLines(int32_t lines, bool extend);

    TextEditor editor_;
    InputFieldView view_;
    Ref<Graphic> placeholder_;
    bool multiLine_ = false;
    bool masked_ = false;

    bool focused_ = false;
    bool leaving_ = false;
    /// Shown at the caret; nothing is selected meanwhile.
    std::string composition_;
    uint32_t session_ = 0;
    double caretMovedAt_ = 0;
    /// Where the caret tries to stay while it moves up and down.
    std::optional<float> columnX_;
    std::optional<PointerEvent> drag_;
};

}  // namespace platform
