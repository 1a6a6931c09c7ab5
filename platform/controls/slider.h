#pragma once

#include <optional>

#include "platform/canvas/rect_transform.h"
#include "platform/controls/selectable.h"

namespace platform {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

/// A number in a range, set by dragging. Main thread only.
///
/// It sets the anchors of the fill and the handle, each of which moves within its own parent; a fill with an image of
/// the filled type gets its fill amount set instead.
class Slider : public Selectable, public IDragHandler {
public:
    float value() const { return value_; }
    /// Clamped to the range, then rounded half to even if it takes whole numbers. NaN is ignored.
    void setValue(float value);
    /// 0 at the minimum, 1 at the maximum.
    float normalizedValue() const { return InverseLerp(minValue_, maxValue_, value_); }
    void setNormalizedValue(float fraction) { setValue(Lerp(minValue_, maxValue_, fraction)); }

    // These three bring the value into line at once, and raise the event if that changes it. Whoever mirrors the value
    // from the event and means to set it next must read it first.
    float minValue() const { return minValue_; }
    void setMinValue(float value) { Configure(minValue_, value); }
    float maxValue() const { return maxValue_; }
    void setMaxValue(float value) { Configure(maxValue_, value); }
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool whole) { Configure(wholeNumbers_, whole); }

    SliderDirection direction() const { return direction_; }
    void setDirection(SliderDirection direction) { Configure(direction_, direction); }
    Ref<RectTransform> fill() const { return fill_; }
    void setFill(Ref<RectTransform> fill) { Configure(fill_, fill); }
    Ref<RectTransform> handle() const { return handle_; }
    void setHandle(Ref<RectTransform> handle) { Configure(handle_, handle); }

    /// For every change, by the player or by assignment.
    Event<float> onValueChanged;

    void OnPointerDown(PointerEvent& event) override;
    DragClaim ClaimDrag(const PointerEvent& event) const override;
    void OnDrag(PointerEvent& event) override;

protected:
    void OnEnable() override;

private:
    template <class T>
    void Configure(T& setting, T value) {
        setting = value;
        setValue(value_);
    }

    /// 0 or 1.
    int axis() const { return direction_ >= SliderDirection::BottomToTop; }
    bool reversed() const {
        return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
    }
    /// From the left or the bottom, whichever way it runs.
    float position() const { return reversed() ? 1 - normalizedValue() : normalizedValue(); }
    std::optional<float> PositionUnder(const PointerEvent& event) const;
    void MoveTo(const PointerEvent& event);
    void PlaceParts();

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
    /// How far beside the handle's position it was taken hold of, as a fraction of the track.
    float grip_ = 0;
};

}  // namespace platform
