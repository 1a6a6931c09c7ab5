/*
 * Turns a pointer position into a fraction of the track, the fraction into a value, and the value
 * back into anchors or a fill amount. Presses, drags and assignments all end in `setValue`, so
 * they share its clamping, rounding, placing and event. Positions run from the left or the bottom;
 * a reversed direction is turned round where a value becomes a position or the reverse.
 */
#include "platform/controls/slider.h"

#include "platform/canvas/screen_space.h"
#include "platform/controls/image.h"

namespace platform {
namespace {

/// Across the whole parent on the other axis.
void Span(RectTransform& part, int axis, float from, float to) {
    Vector2 min = Vector2::kZero;
    Vector2 max = Vector2::kOne;
    min[axis] = from;
    max[axis] = to;
    part.setAnchorMin(min);
    part.setAnchorMax(max);
}

}  // namespace

void Slider::setValue(float value) {
    if (std::isnan(value)) return;
    value = Clamp(value, minValue_, maxValue_);
    if (wholeNumbers_) value = RoundHalfEven(value);
    const bool changed = std::exchange(value_, value) != value;
    // Placed even when the value stays, because `Configure` comes through here after a new range,
    // direction or part.
    PlaceParts();
    if (changed) onValueChanged.InvokeGuarded(value);
}

void Slider::OnPointerDown(PointerEvent& event) {
    Selectable::OnPointerDown(event);
    if (!IsOperatedBy(event)) return;
    if (handle_ && ContainsScreenPoint(*handle_, event.position, event.pressCamera)) {
        // Keeps the handle from jumping to the pointer: taken at 0.53 while it stands at 0.5, the
        // grip is 0.03, and a drag to 0.63 puts it at 0.6.
        grip_ = PositionUnder(event).value_or(position()) - position();
    } else {
        grip_ = 0;
        MoveTo(event);
    }
}

DragClaim Slider::ClaimDrag(const PointerEvent& event) const {
    return IsOperatedBy(event) ? DragClaim::AtOnce : DragClaim::None;
}

void Slider::OnDrag(PointerEvent& event) {
    if (IsOperatedBy(event)) MoveTo(event);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    PlaceParts();
}

std::optional<float> Slider::PositionUnder(const PointerEvent& event) const {
    const Ref<RectTransform> part = handle_ ? handle_ : fill_;
    // Anchors are fractions of the parent, so the parent of the moving part is what gets measured.
    const Ref<RectTransform> track = (part ? part->parent() : transform()).As<RectTransform>();
    if (!track || track->rect().size()[axis()] <= 0) return std::nullopt;
    const std::optional<Vector2> point = ScreenToLocal(*track, event.position, event.pressCamera);
    if (!point) return std::nullopt;
    return (*point - track->rect().min())[axis()] / track->rect().size()[axis()];
}

void Slider::MoveTo(const PointerEvent& event) {
    if (const std::optional<float> under = PositionUnder(event)) {
        setNormalizedValue(reversed() ? 1 - (*under - grip_) : *under - grip_);
    }
}

void Slider::PlaceParts() {
    // Nothing is placed while inactive; `OnEnable` catches up.
    if (!host().activeInHierarchy()) return;
    if (handle_) Span(*handle_, axis(), position(), position());
    if (!fill_) return;
    if (const Ref<Image> image = fill_->GetComponent<Image>(); image && image->type() == ImageType::Filled) {
        image->setFillAmount(normalizedValue());
    } else {
        // Reversed at a normalized value of 0.25, the position is 0.75 and the fill spans 0.75 to
        // 1.
        Span(*fill_, axis(), reversed() ? position() : 0, reversed() ? 1 : position());
    }
}

}  // namespace platform
