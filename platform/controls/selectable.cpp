/*
 * Gives a control its look for the state that it is in. Pointer handlers keep three flags,
 * `hovered_`, `pressed_` and `strayed_`; `ShowOwnState` reduces them to one state and `ShowState`
 * puts it on the target graphic, as a tint or as an override sprite. `ClearLook` takes that off
 * again and has to run while the old graphic and transition are still in place.
 */
#include "platform/controls/selectable.h"

#include "platform/canvas/canvas_group.h"
#include "platform/controls/image.h"
#include "platform/device/frame_time.h"
#include "platform/input/event_system.h"

namespace platform {
namespace {

/// The entry of a `StateTints` or a `StateSprites`.
template <class Table, class Entry>
Entry ForState(const Table& table, ControlState state, Entry normal) {
    if (state == ControlState::Highlighted) return table.highlighted;
    if (state == ControlState::Pressed) return table.pressed;
    return state == ControlState::Disabled ? table.disabled : normal;
}

}  // namespace

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(host()); }

void Selectable::setTargetGraphic(Ref<Graphic> graphic) {
    // Must come before the assignment, or the old graphic would keep its tint or sprite.
    ClearLook();
    targetGraphic_ = graphic;
    ShowOwnState(Pace::Instant);
}

void Selectable::setTransition(Transition transition) {
    ClearLook();
    transition_ = transition;
    ShowOwnState(Pace::Instant);
}

void Selectable::Select() {
    if (const Ref<EventSystem> events = EventSystem::current()) events->setSelected(&host());
}

bool Selectable::isSelected() const { return EventSystem::current() && EventSystem::current()->selected() == &host(); }

void Selectable::Deselect() {
    if (isSelected()) EventSystem::current()->setSelected(nullptr);
}

void Selectable::OnPointerEnter(PointerEvent&) {
    hovered_ = true;
    strayed_ = false;
    ShowOwnState(Pace::Fade);
}

void Selectable::OnPointerExit(PointerEvent& event) {
    hovered_ = false;
    // A press that leaves the control stops looking pressed, unless the control itself is being
    // dragged, as a slider's handle may be. Coming back clears the flag, and the press shows
    // again.
    strayed_ = event.dragTarget != &host();
    ShowOwnState(Pace::Fade);
}

void Selectable::OnPointerDown(PointerEvent& event) {
    if (!IsOperatedBy(event)) return;
    pressed_ = true;
    strayed_ = false;
    ShowOwnState(Pace::Fade);
    if (SelectsOnPress(event)) Select();
}

void Selectable::OnPointerUp(PointerEvent& event) {
    if (event.button != PointerButton::Left) return;
    pressed_ = false;
    // A finger that scrolls a list stays over the row that it began on, and that row should not stay lit.
    if (!event.dragTarget.isNull() && event.pointerId != kMousePointerId) hovered_ = false;
    ShowOwnState(Pace::Fade);
}

void Selectable::OnWake() {
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ShowOwnState(Pace::Instant); }

void Selectable::OnDisable() {
    // No exit or release may arrive while disabled, so stale flags would light the control when it
    // is enabled again.
    hovered_ = pressed_ = false;
    shown_ = ControlState::Normal;
    ClearLook();
    Deselect();
}

void Selectable::ShowOwnState(Pace pace) {
    using enum ControlState;
    // Disabled outranks pressed, which outranks hovered. A press that has strayed falls through to
    // the last two.
    ShowState(!IsInteractable() ? Disabled : pressed_ && !strayed_ ? Pressed : hovered_ ? Highlighted : Normal, pace);
}

void Selectable::ShowState(ControlState state, Pace pace) {
    if (!isActiveAndEnabled()) return;
    // Recorded even without a graphic, so the state stays true for readers.
    shown_ = state;
    if (!targetGraphic_) return;
    dressed_ = true;
    // Two fades at once would both write the same tint.
    fade_.Stop();
    if (transition_ == Transition::Tint) {
        const Color tint = ForState(tints_, state, tints_.normal);
        if (pace == Pace::Fade) {
            fade_ = StartRoutine(FadeTint(tint));
        } else {
            targetGraphic_->canvasRenderer()->stateTint = tint;
        }
    } else if (const Ref<Image> image = targetGraphic_.As<Image>(); image && transition_ == Transition::SpriteSwap) {
        image->setOverrideSprite(ForState(sprites_, state, Ref<Sprite>()));
    }
}

void Selectable::ClearLook() {
    fade_.Stop();
    // `dressed_` limits this to a look that was put on here, so a tint or override sprite from
    // elsewhere is left alone.
    if (!std::exchange(dressed_, false) || !targetGraphic_) return;
    if (transition_ == Transition::Tint) targetGraphic_->canvasRenderer()->stateTint = Color::kWhite;
    const Ref<Image> image = targetGraphic_.As<Image>();
    if (image && transition_ == Transition::SpriteSwap) image->setOverrideSprite(nullptr);
}

Routine Selectable::FadeTint(Color to) {
    // Starts from the tint on show, so a fade that interrupts another does not jump.
    const Color from = targetGraphic_->canvasRenderer()->stateTint;
    // The graphic is tested again after each wait, as it may be gone by then. A `fadeSeconds` of 0
    // skips the loop, and with it the division, and the final tint is set at once.
    for (float elapsed = 0; targetGraphic_ && elapsed < tints_.fadeSeconds; elapsed += Time::unscaledDeltaTime()) {
        targetGraphic_->canvasRenderer()->stateTint = Lerp(from, to, elapsed / tints_.fadeSeconds);
        co_yield Wait::Frame();
    }
    if (targetGraphic_) targetGraphic_->canvasRenderer()->stateTint = to;
}

}  // namespace platform
