#pragma once

#include <optional>

#include "platform/canvas/rect_transform.h"
#include "platform/canvas/ui_behaviour.h"
#include "platform/input/event_handlers.h"

namespace platform {

/// What happens at the content's edge: it stops dead, or gives way a little and springs back.
enum class ScrollEdges { Clamped, Elastic };

/// Moves a content rectangle behind a smaller one, by dragging and by the wheel. It clips nothing itself: give the
/// viewport a mask. Content that is smaller than the viewport rests where its pivot says. Main thread only.
class ScrollView : public UiBehaviour, public IDragHandler, public IWheelHandler {
public:
    Ref<RectTransform> content;
    /// None means its own rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    ScrollEdges edges = ScrollEdges::Elastic;
    /// Whether the content coasts on after a drag.
    bool inertia = true;
    /// While coasting, the speed falls by a factor of e this many times a second.
    float friction = 2.5f;
    /// Units for each notch of the wheel.
    float scrollSensitivity = 26;

    /// Of the content, in units a second.
    Vector2 velocity;

    /// (0, 0) shows the lower left corner of the content and (1, 1) the upper right. An axis with nothing to scroll
    /// reads as the left or the top.
    Vector2 normalizedPosition() const;
    /// Also stops it.
    void setNormalizedPosition(Vector2 position);

    /// Once in each frame in which the content has moved, with `normalizedPosition`.
    Event<Vector2> onScrolled;

    void OnDragPossible(PointerEvent& event) override;
    DragClaim ClaimDrag(const PointerEvent& event) const override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;
    bool OnWheel(PointerEvent& event) override;

protected:
    void OnDisable() override;

private:
    /// The content's anchored positions at which it covers the viewport, on one axis.
    struct Travel {
        float low = 0;
        float high = 0;
        float viewSize = 0;
    };

    void OnLateUpdate() override;

    bool Scrolls(int axis) const { return content && (axis == 0 ? horizontal : vertical); }
    Ref<RectTransform> view() const;
    Travel TravelOn(int axis) const;
    std::optional<Vector2> ToContentSpace(Vector2 screenPoint, const PointerEvent& event) const;
    void Place(int axis, float position);
    void MeasureVelocity();
    void Coast(int axis, float seconds);

    /// During a drag: where the pointer last was, in the space of the content's parent.
    std::optional<Vector2> grip_;
    /// How far the drag has moved the content since its speed was last measured.
    Vector2 unmeasured_;
    std::optional<Vector2> reportedPosition_;
};

}  // namespace platform
