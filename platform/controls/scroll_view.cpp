/*
 * Moves the content by writing its anchored position, one axis at a time, through `Place`.
 * `TravelOn` works out afresh the range in which the content covers the viewport, and dragging,
 * the wheel and coasting all measure against it. While `grip_` is set the drag handlers move the
 * content and `OnLateUpdate` only measures its speed; once it is reset, `Coast` uses that speed
 * and brings content back from beyond an edge. Distances are taken in the space of the content's
 * parent, so that a scaled or turned viewport still gives matching numbers.
 */
#include "platform/controls/scroll_view.h"

#include "platform/canvas/screen_space.h"
#include "platform/device/frame_time.h"

namespace platform {
namespace {

constexpr int kAxes[] = {0, 1};

/// Units a second. Slower is at rest; faster than `kCatchSpeed`, a press only stops it and clicks nothing.
constexpr float kRestSpeed = 4;
constexpr float kCatchSpeed = 60;
/// Units. Nearer than this to the edge is at the edge.
constexpr float kEdgeSlack = 0.01f;
/// Radians a second, of a critically damped spring.
constexpr float kSpringRate = 16;
/// The speed of a drag is that of about this long before it ends.
constexpr float kVelocitySeconds = 0.04f;
/// A hitch must not fling the content.
constexpr float kLongestStep = 0.1f;

/// How far past its edge the content goes for a pull of this length: half as far at first, and never `limit`.
float Give(float pull, float limit) { return pull == 0 ? 0 : limit * pull / (std::abs(pull) + 2 * limit); }
/// The reverse.
float Pull(float give, float limit) {
    // The floor of `limit / 100` keeps the divisor positive when the content is already `limit` or
    // more past its edge, as after a viewport has shrunk.
    return limit <= 0 ? 0 : 2 * limit * give / std::max(limit - std::abs(give), limit / 100);
}

Ref<Transform> SpaceOf(const RectTransform& content) { return content.parent() ? content.parent() : content.root(); }

}  // namespace

Vector2 ScrollView::normalizedPosition() const {
    Vector2 position{0, 1};
    for (int axis : kAxes) {
        const Travel travel = TravelOn(axis);
        if (travel.high - travel.low <= kEdgeSlack) continue;
        // With a travel of -600 to 0, position 0 reads as 0, -150 as 0.25 and -600 as 1: the
        // content moves left or down as the number grows.
        position[axis] = (travel.high - content->anchoredPosition()[axis]) / (travel.high - travel.low);
    }
    return position;
}

void ScrollView::setNormalizedPosition(Vector2 position) {
    velocity = {};
    for (int axis : kAxes) {
        const Travel travel = TravelOn(axis);
        if (Scrolls(axis) && !std::isnan(position[axis])) Place(axis, Lerp(travel.high, travel.low, position[axis]));
    }
}

void ScrollView::OnDragPossible(PointerEvent& event) {
    if (event.button != PointerButton::Left) return;
    // A second press during a drag must not click either, and it leaves the speed of that drag
    // alone.
    if (grip_ || velocity.magnitude() > kCatchSpeed) event.eligibleForClick = false;
    if (!grip_) velocity = {};
}

DragClaim ScrollView::ClaimDrag(const PointerEvent& event) const {
    if (event.button != PointerButton::Left || (!Scrolls(0) && !Scrolls(1))) return DragClaim::None;
    const std::optional<Vector2> from = ToContentSpace(event.pressPosition, event);
    const std::optional<Vector2> to = ToContentSpace(event.position, event);
    if (!from || !to) return DragClaim::None;
    // 1, the vertical axis, when the movement is at least as tall as it is wide. A view that does
    // not scroll that way claims the drag only as a fallback.
    const int mainAxis = std::abs(to->y - from->y) >= std::abs(to->x - from->x);
    return Scrolls(mainAxis) ? DragClaim::PastThreshold : DragClaim::Fallback;
}

void ScrollView::OnBeginDrag(PointerEvent& event) {
    // Starts from the press and not from the present position, so the first `OnDrag` makes up the
    // distance covered before the drag was recognised.
    grip_ = ToContentSpace(event.pressPosition, event);
    velocity = unmeasured_ = {};
}

void ScrollView::OnDrag(PointerEvent& event) {
    const std::optional<Vector2> point = ToContentSpace(event.position, event);
    // Without a point the old grip stays, and the next good point covers the whole way.
    if (!grip_ || !point) return;
    const Vector2 moved = *point - *std::exchange(grip_, point);
    for (int axis : kAxes) {
        if (!Scrolls(axis)) continue;
        const Travel travel = TravelOn(axis);
        const float limit = edges == ScrollEdges::Elastic ? travel.viewSize / 2 : 0;
        const float before = content->anchoredPosition()[axis];
        const float within = Clamp(before, travel.low, travel.high);
        // The resisted offset is turned back into the full pull before the movement is added, so
        // the result does not depend on how many events a drag is split into. With a limit of 100,
        // a pull of 50 past the edge shows as 20; another 50 turns 20 back into 50, makes 100 and
        // shows 33.3, as a single pull of 100 would.
        const float wanted = within + Pull(before - within, limit) + moved[axis];
        const float allowed = Clamp(wanted, travel.low, travel.high);
        const float after = allowed + Give(wanted - allowed, limit);
        unmeasured_[axis] += after - before;
        Place(axis, after);
    }
}

void ScrollView::OnEndDrag(PointerEvent& event) {
    // Takes in movement since the last update. With none, measuring again would wrongly slow a
    // drag that was already measured in this frame.
    if (unmeasured_ != Vector2::kZero) MeasureVelocity();
    if (!inertia || event.canceled) velocity = {};
    grip_.reset();
}

bool ScrollView::OnWheel(PointerEvent& event) {
    // Most mice have only the vertical wheel, which then serves a view that moves only sideways.
    const Vector2 notches = vertical ? event.wheel : Vector2(event.wheel.x - event.wheel.y, 0);
    bool moved = false;
    for (int axis : kAxes) {
        if (!Scrolls(axis) || notches[axis] == 0) continue;
        const Travel travel = TravelOn(axis);
        const float before = content->anchoredPosition()[axis];
        const float after = Clamp(before - notches[axis] * scrollSensitivity, travel.low, travel.high);
        // False at the end of the travel, so the caller can tell that the wheel had no effect
        // here.
        moved |= std::abs(after - before) > kEdgeSlack;
        velocity[axis] = 0;
        Place(axis, after);
    }
    return moved;
}

void ScrollView::OnDisable() {
    grip_.reset();
    velocity = {};
}

void ScrollView::OnLateUpdate() {
    if (grip_) {
        // Also runs when the pointer has not moved, which lets the speed die away under a finger
        // that is held still.
        MeasureVelocity();
    } else {
        for (int axis : kAxes) Coast(axis, std::min(Time::unscaledDeltaTime(), kLongestStep));
    }
    if (!content) return;
    const Vector2 position = content->anchoredPosition();
    // The first update has nothing to compare with and reports nothing. The new position is stored
    // before the call, so a move made by a listener is reported in the next frame.
    if (std::exchange(reportedPosition_, position).value_or(position) != position) {
        onScrolled.InvokeGuarded(normalizedPosition());
    }
}

Ref<RectTransform> ScrollView::view() const { return viewport ? viewport : transform().As<RectTransform>(); }

ScrollView::Travel ScrollView::TravelOn(int axis) const {
    const Ref<RectTransform> frame = view();
    if (!content || !frame) return {};
    const Ref<Transform> space = SpaceOf(*content);
    const auto viewEdge = [&](Vector2 corner) {
        return space == frame ? corner[axis]
                              : space->InverseTransformPoint(frame->TransformPoint(Vector3(corner)))[axis];
    };
    const float viewMin = viewEdge(frame->rect().min());
    const float viewSize = viewEdge(frame->rect().max()) - viewMin;

    const float scale = content->localScale()[axis];
    const float contentMin = content->localPosition()[axis] + content->rect().min()[axis] * scale;
    const float excess = content->rect().size()[axis] * scale - viewSize;
    // Where the content's lower edge meets the viewport's. A viewport of 0 to 400 and content of 0
    // to 1000 at position 0 give a `flush` of 0 and an `excess` of 600, so a travel of -600 to 0.
    const float flush = content->anchoredPosition()[axis] + (viewMin - contentMin);
    if (excess > 0) return {flush - excess, flush, viewSize};
    // Content of 300 in that viewport has an excess of -100: a pivot of 0 rests it at 0, 0.5 at
    // 50, in the middle, and 1 at 100.
    const float rest = flush - excess * content->pivot()[axis];
    return {rest, rest, viewSize};
}

std::optional<Vector2> ScrollView::ToContentSpace(Vector2 screenPoint, const PointerEvent& event) const {
    const Ref<RectTransform> frame = view();
    if (!content || !frame) return std::nullopt;
    const std::optional<Vector2> local = ScreenToLocal(*frame, screenPoint, event.pressCamera);
    const Ref<Transform> space = SpaceOf(*content);
    if (!local || space == frame) return local;
    return space->InverseTransformPoint(frame->TransformPoint(Vector3(*local))).xy();
}

void ScrollView::Place(int axis, float position) {
    Vector2 placed = content->anchoredPosition();
    placed[axis] = position;
    content->setAnchoredPosition(placed);
}

void ScrollView::MeasureVelocity() {
    const float seconds = Time::unscaledDeltaTime();
    if (seconds <= 0) return;
    // Blends by elapsed time, so the frame rate hardly matters: a frame of 0.02 s weighs 1 -
    // e^-0.5, about 0.39, against the older speed.
    velocity = Lerp(velocity, std::exchange(unmeasured_, {}) / seconds, 1 - std::exp(-seconds / kVelocitySeconds));
}

void ScrollView::Coast(int axis, float seconds) {
    float& speed = velocity[axis];
    if (!Scrolls(axis) || !std::isfinite(speed)) speed = 0;
    if (!Scrolls(axis)) return;
    const Travel travel = TravelOn(axis);
    const float position = content->anchoredPosition()[axis];
    const float edge = Clamp(position, travel.low, travel.high);
    const float beyond = position - edge;
    if (speed == 0 && std::abs(beyond) <= kEdgeSlack) return;

    if (edges == ScrollEdges::Elastic && std::abs(beyond) > kEdgeSlack) {
        // The exact solution for a critically damped spring, stable at any step. From 20 beyond at
        // rest, 1/16 s gives a drift of 320 and leaves 40 / e, about 14.7.
        const float drift = speed + kSpringRate * beyond;
        const float decay = std::exp(-kSpringRate * seconds);
        const float left = (beyond + drift * seconds) * decay;
        speed = (speed - kSpringRate * drift * seconds) * decay;
        const bool settled = std::abs(left) < 10 * kEdgeSlack && std::abs(speed) < kRestSpeed;
        if (settled) speed = 0;
        return Place(axis, settled ? edge : edge + left);
    }

    speed *= std::exp(-std::max(friction, 0.0f) * seconds);
    const float next = position + speed * seconds;
    // An elastic view may overrun here; the spring takes over in the next update.
    const float placed = edges == ScrollEdges::Elastic ? next : Clamp(next, travel.low, travel.high);
    if (placed != next || std::abs(speed) < kRestSpeed) speed = 0;
    Place(axis, placed);
}

}  // namespace platform
