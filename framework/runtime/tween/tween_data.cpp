/*
 * Turns a filled-in record into a configured, unplayed tween for one property of a scene object.
 * `GetTween` picks the kind from the parameter flags; the builder for that kind reads the target's
 * present value, caches it in the record, sets the two ends by mode and installs the step and
 * completion callbacks. Control then returns to `GetTween`, which applies easing, timing and loops
 * in the same way for all four kinds. The callbacks hold copies of the target, the flags and the
 * starting value, so later edits to the record do not reach a tween already made.
 */
#include "framework/runtime/tween/tween_data.h"

#include "framework/runtime/tween/transform_access.h"
#include "framework/runtime/tween/tween_lite.h"
#include "platform/canvas/rect_transform.h"

namespace keln {
namespace {

// The masks are 7, 56 and 448. `Has` is true when at least one bit is shared, so a single axis is
// enough to choose a group.
constexpr TweenParamater kPosition = TweenParamater::X | TweenParamater::Y | TweenParamater::Z;
constexpr TweenParamater kScale = TweenParamater::ScaleX | TweenParamater::ScaleY | TweenParamater::ScaleZ;
constexpr TweenParamater kRotation = TweenParamater::RotateX | TweenParamater::RotateY | TweenParamater::RotateZ;

/// Each axis from `v` where its flag is set, else from `current`.
Vector3 Pick(Vector3 current, Vector3 v, TweenParamater flags, TweenParamater x, TweenParamater y, TweenParamater z) {
    // Unflagged axes keep the value just read, so other code can move them during the tween: with
    // only X set, current (1, 2, 3) and v (9, 8, 7) give (9, 2, 3).
    return {Has(flags, x) ? v.x : current.x, Has(flags, y) ? v.y : current.y, Has(flags, z) ? v.z : current.z};
}

/// Where a record reads and writes a position: a UI rectangle's anchored position (z ignored), else the local or the
/// world position.
struct Place {
    PositionAccess position;

    Ref<Transform> target() const { return position.target; }
    Vector3 Read() const {
        if (const Ref<RectTransform> rect = position.target.As<RectTransform>()) {
            const Vector2 anchored = rect->anchoredPosition();
            return {anchored.x, anchored.y, 0};
        }
        return position.Read();
    }
    void Write(Vector3 v) const {
        if (const Ref<RectTransform> rect = position.target.As<RectTransform>()) {
            rect->setAnchoredPosition({v.x, v.y});
        } else {
            position.Write(v);
        }
    }
};

template <class T>
void Ends(TweenLite<T>& tween, TweenTargetMode mode, T current, T record) {
    // With 2 on the target and 5 in the record, `From` runs 2 to 5 and `To` runs 5 to 2.
    tween.SetStartValue(mode == TweenTargetMode::From ? current : record);
    tween.SetEndValue(mode == TweenTargetMode::From ? record : current);
}

}  // namespace

std::shared_ptr<TweenCore> TweenData::GetTween() {
    std::shared_ptr<TweenCore> tween;
    // The default parameter is 1 + 128 + 256 = 385, which shares bit 1 with the position mask, so
    // its rotation flags go unused.
    if (Has(parameter, kPosition)) {
        tween = PositionTween();
    } else if (Has(parameter, kScale)) {
        tween = ScaleTween();
    } else if (Has(parameter, kRotation)) {
        tween = RotationTween();
    } else if (Has(parameter, TweenParamater::Alpha)) {
        tween = AlphaTween();
    }
    if (!tween) return nullptr;
    tween->SetCurve(curve);
    // `curve` takes effect only when `ease` is `Curve`. A kind outside the easing table throws
    // here, after the cached value has been updated.
    tween->SetEaseType(ease);
    tween->SetDelay(delay);
    tween->SetLoopType(loopType);
    tween->SetLoopCount(loop);
    tween->SetDuration(duration);
    tween->SetEndRelative(offset);
    return tween;
}

std::shared_ptr<TweenCore> TweenData::PositionTween() {
    if (!transform) return nullptr;
    const Place place{{transform, useLocal}};
    const Vector3 current = place.Read();
    _cacheVector = current;
    const auto tween = TweenLite<Vector3>::Obtain();
    Ends(*tween, mode, current, vector);
    const TweenParamater flags = parameter;
    tween->OnExecute([place, flags](Vector3 v) {
        if (!place.target()) return;
        place.Write(Pick(place.Read(), v, flags, TweenParamater::X, TweenParamater::Y, TweenParamater::Z));
    });
    // Takes the single completion slot: a caller's own `OnComplete` on the returned tween replaces
    // this restore, while `Chain` still runs it first. It writes all three axes, flagged or not.
    tween->OnComplete([place, current](std::shared_ptr<TweenCore>) {
        if (place.target()) place.Write(current);
    });
    return tween;
}

std::shared_ptr<TweenCore> TweenData::ScaleTween() {
    if (!transform) return nullptr;
    const Ref<Transform> target = transform;
    const Vector3 current = target->localScale();
    _cacheVector = current;
    const auto tween = TweenLite<Vector3>::Obtain();
    Ends(*tween, mode, current, vector);
    const TweenParamater flags = parameter;
    tween->OnExecute([target, flags](Vector3 v) {
        if (!target) return;
        target->setLocalScale(Pick(target->localScale(), v, flags, TweenParamater::ScaleX, TweenParamater::ScaleY,
                                   TweenParamater::ScaleZ));
    });
    const bool restore = restoreAsComplete;
    tween->OnComplete([target, current, restore](std::shared_ptr<TweenCore>) {
        if (restore && target) target->setLocalScale(current);
    });
    return tween;
}

std::shared_ptr<TweenCore> TweenData::RotationTween() {
    if (!transform) return nullptr;
    const AnglesAccess angles{transform, useLocal};
    const Vector3 current = angles.Read();
    _cacheVector = current;
    const auto tween = TweenLite<Vector3>::Obtain();
    Ends(*tween, mode, current, vector);
    // Both branches set the interpolator, so the choice never depends on what the obtained tween
    // carried. From 350 to 10 degrees the shorter arc is 20, against 340 the other way.
    if (useShortestPath) {
        tween->SetInterpolator(EulerInterpolator::instance());
    } else {
        tween->SetInterpolator(Vector3Interpolator::instance());
    }
    const TweenParamater flags = parameter;
    tween->OnExecute([angles, flags](Vector3 v) {
        if (!angles.target) return;
        angles.Write(
            Pick(angles.Read(), v, flags, TweenParamater::RotateX, TweenParamater::RotateY, TweenParamater::RotateZ));
    });
    const bool restore = restoreAsComplete;
    tween->OnComplete([angles, current, restore](std::shared_ptr<TweenCore>) {
        if (restore && angles.target) angles.Write(current);
    });
    return tween;
}

std::shared_ptr<TweenCore> TweenData::AlphaTween() {
    if (!canvasGroup) return nullptr;
    const Ref<CanvasGroup> group = canvasGroup;
    const float current = group->alpha();
    // Alpha has its own cache field; `_cacheVector` keeps what an earlier vector tween left.
    _cacheFloat = current;
    const auto tween = TweenLite<float>::Obtain();
    Ends(*tween, mode, current, value);
    tween->OnExecute([group](float v) {
        if (group) group->setAlpha(v);
    });
    tween->OnComplete([group, current](std::shared_ptr<TweenCore>) {
        if (group) group->setAlpha(current);
    });
    return tween;
}

}  // namespace keln
