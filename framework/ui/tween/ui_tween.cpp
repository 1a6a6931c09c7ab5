/*
 * Builds and runs a group of tweens that animate a rectangle, a canvas group's alpha or a colour
 * group. Play prepares the component once, has CreateTweener turn the entries into a group through
 * GetTween and starts it. The member _tweener marks the group in progress; it is cleared on
 * completion or release. The look cached during preparation is put back on disable, so the cache
 * has to be taken before a tween first writes to the targets.
 */
#include "framework/ui/tween/ui_tween.h"

#include <fmt/format.h>

#include "framework/runtime/tween/interpolator.h"
#include "framework/runtime/tween/tween_lite.h"
#include "platform/core/error.h"

namespace keln {
namespace {

/// A tween of the entry's kind, from the current value to the entry's (`From`) or back (`To`), set up in the order
/// of the entry's fields. `write` is bound to the target, so that it writes nothing once the target has gone.
template <class T>
std::shared_ptr<TweenCore> Build(const UITweenData& entry, T current, T given, Delegate<void(T)> write,
                                 std::shared_ptr<Interpolator<T>> interpolator = {}) {
    const auto tween = TweenLite<T>::Obtain();
    // With a current alpha of 1 and a given value of 0, From runs from 1 to 0 and To runs from 0
    // to 1. The current value is the one read when the tween is built, not when it starts.
    if (entry.mode == TweenTargetMode::From) {
        tween->SetStartValue(current).SetEndValue(given);
    } else {
        tween->SetStartValue(given).SetEndValue(current);
    }
    tween->OnExecute(std::move(write));
    // Rotation and colour pass an interpolator; position, scale and alpha leave the tween with its
    // own.
    if (interpolator) tween->SetInterpolator(std::move(interpolator));
    tween->SetCurve(entry.curve)
        .SetEaseType(entry.ease)
        .SetDelay(entry.delay)
        .SetLoopType(entry.loopType)
        .SetLoopCount(entry.loop)
        .SetDuration(entry.duration)
        .SetEndRelative(entry.offset);
    return tween;
}

// Used for both the start value and the reread on each step, so the two are in the same space.
Vector3 EulerOf(const Transform& transform, bool local) {
    return local ? transform.localEulerAngles() : transform.eulerAngles();
}

}  // namespace

// An empty transform gives a null snapshot, which Restore accepts and ignores.
std::shared_ptr<RectData> RectData::Cache(Ref<RectTransform> r) {
    if (!r) return nullptr;
    auto d = std::make_shared<RectData>();
    d->anchorMax = r->anchorMax();
    d->anchorMin = r->anchorMin();
    d->anchorPosition = r->anchoredPosition();
    d->pivot = r->pivot();
    d->sizeDelta = r->sizeDelta();
    d->offsetMax = r->offsetMax();
    d->offsetMin = r->offsetMin();
    d->scale = r->localScale();
    d->rotate = r->localEulerAngles();
    return d;
}

// The snapshot is read and not used up, so it can be restored any number of times.
void RectData::Restore(Ref<RectTransform> r, const std::shared_ptr<RectData>& d) {
    if (!r || !d) return;
    r->setAnchorMax(d->anchorMax);
    r->setAnchorMin(d->anchorMin);
    r->setAnchoredPosition(d->anchorPosition);
    r->setPivot(d->pivot);
    r->setSizeDelta(d->sizeDelta);
    r->setOffsetMax(d->offsetMax);
    r->setOffsetMin(d->offsetMin);
    r->setLocalScale(d->scale);
    r->setLocalEulerAngles(d->rotate);
}

// An entry gives at most one tween: the tests run in a fixed order and the first that holds
// decides. Alpha with Color therefore animates the alpha alone, and without a canvas group it
// gives null and does not go on to the colour. Animating both takes two entries.
std::shared_ptr<TweenCore> UITweenData::GetTween() {
    // Checked before any target, so a bad mode throws even for an entry that would have given no
    // tween.
    if (mode != TweenTargetMode::From && mode != TweenTargetMode::To) {
        throw OutOfRangeError(fmt::format("{} is no tween target mode", static_cast<int32_t>(mode)));
    }
    const UITweenParameter flags = parameter;
    if (Has(flags, UITweenParameter::X | UITweenParameter::Y)) {
        const Ref<RectTransform> target = transform;
        if (!target) return nullptr;
        const Vector2 at = target->anchoredPosition();
        return Build<Vector3>(*this, Vector3(at.x, at.y, 0), vector,
                              {target, [target, flags](Vector3 v) {
                                   // The position is reread on each step so that an axis not
                                   // selected keeps its present value. With X alone, a step of
                                   // (100, 50) at (20, 30) writes (100, 30), which lets another
                                   // tween move Y meanwhile.
                                   const Vector2 now = target->anchoredPosition();
                                   target->setAnchoredPosition({Has(flags, UITweenParameter::X) ? v.x : now.x,
                                                                Has(flags, UITweenParameter::Y) ? v.y : now.y});
                               }});
    }
    if (Has(flags, UITweenParameter::ScaleX | UITweenParameter::ScaleY)) {
        const Ref<RectTransform> target = transform;
        if (!target) return nullptr;
        return Build<Vector3>(*this, target->localScale(), vector,
                              {target, [target, flags](Vector3 v) {
                                   const Vector3 now = target->localScale();
                                   target->setLocalScale({Has(flags, UITweenParameter::ScaleX) ? v.x : now.x,
                                                          Has(flags, UITweenParameter::ScaleY) ? v.y : now.y, now.z});
                               }});
    }
    if (Has(flags, UITweenParameter::RotateZ)) {
        const Ref<RectTransform> target = transform;
        if (!target) return nullptr;
        // Copied here so that a later change to the entry does not switch a running tween to the
        // other space.
        const bool local = useLocal;
        std::shared_ptr<Interpolator<Vector3>> blend;
        if (useShortestPath) {
            blend = EulerInterpolator::instance();
        } else {
            blend = Vector3Interpolator::instance();
        }
        return Build<Vector3>(*this, EulerOf(*target, local), vector,
                              {target,
                               [target, local](Vector3 v) {
                                   // Just the z angle comes from the tween; x and y are taken from
                                   // the present rotation.
                                   const Vector3 now = EulerOf(*target, local);
                                   const Vector3 angles(now.x, now.y, v.z);
                                   if (local) {
                                       target->setLocalEulerAngles(angles);
                                   } else {
                                       target->setEulerAngles(angles);
                                   }
                               }},
                              std::move(blend));
    }
    if (Has(flags, UITweenParameter::Alpha)) {
        const Ref<CanvasGroup> target = canvasGroup;
        if (!target) return nullptr;
        return Build<float>(*this, target->alpha(), value, {target, [target](float v) { target->setAlpha(v); }});
    }
    if (Has(flags, UITweenParameter::Color)) {
        const Ref<UIColorGroup_Dll> target = colorGroup;
        if (!target) return nullptr;
        return Build<Color>(*this, target->color(), color, {target, [target](Color v) { target->setColor(v); }},
                            std::make_shared<ColorInterpolator>());
    }
    // No known flag is set; CreateTweener skips such an entry.
    return nullptr;
}

void UITween_Dll::Play() {
    // A group in progress is left alone, so a second Play does not restart it. Call Stop first for
    // that.
    if (_tweener) return;
    // Has to come before CreateTweener, which copies the targets found here into the entries.
    Prepare();
    if (const std::shared_ptr<TweenGroup> group = CreateTweener()) group->Play();
}

void UITween_Dll::Stop() { ReleaseTweener(); }

void UITween_Dll::ReleaseTweener() {
    // The member is emptied before the release, so code that runs during Release finds no current
    // group. A second call finds null and does nothing.
    if (const std::shared_ptr<TweenGroup> group = std::exchange(_tweener, nullptr)) group->Release();
}

// Calling this again moves the state that Restore goes back to. A missing target leaves its
// earlier cached value as it was.
void UITween_Dll::Cache() {
    if (_transform) _cacheRect = RectData::Cache(_transform);
    if (_canvasGroup) _cacheAlpha = _canvasGroup->alpha();
    if (_colorGroup) _cacheColor = _colorGroup->color();
}

void UITween_Dll::Restore() {
    RectData::Restore(_transform, _cacheRect);
    if (_canvasGroup) _canvasGroup->setAlpha(_cacheAlpha);
    if (_colorGroup) _colorGroup->setColor(_cacheColor);
}

// Replaces any group in progress and returns the new one without starting it; Play does that. With
// no entries the result is null and the old group is still released.
std::shared_ptr<TweenGroup> UITween_Dll::CreateTweener() {
    ReleaseTweener();
    if (datas.empty()) return nullptr;
    const std::shared_ptr<TweenGroup> group = TweenGroup::Obtain();
    _tweener = group;
    for (const std::shared_ptr<UITweenData>& entry : datas) {
        if (!entry) continue;
        // The targets are written into the entry itself, so an entry shared by two components
        // holds those of whichever built last.
        entry->transform = _transform;
        entry->canvasGroup = _canvasGroup;
        entry->colorGroup = _colorGroup;
        const std::shared_ptr<TweenCore> tween = entry->GetTween();
        if (!tween) continue;
        group->ApendTween({tween});
        // The component's timing overrides the entries' own, with different limits: a duration of
        // 0 keeps theirs, but a delay of 0 replaces it, and a negative delay is needed to keep it.
        if (duration > 0) tween->duration = duration;
        if (delay >= 0) tween->delay = delay;
    }
    group->SetDelay(delay).SetLoopCount(loop);
    group->SetLoopType(loopType);
    if (groupMode != TweenGroupMode::Sequential && groupMode != TweenGroupMode::Concurrent) {
        throw OutOfRangeError(fmt::format("{} is no tween group mode", static_cast<int32_t>(groupMode)));
    }
    group->SetMode(groupMode).SetAutoCleanup(true);
    // The group is left to the manager, which still steps it after this; a later group is not this one's to forget.
    group->OnComplete(TweenCallback(this, [this](const std::shared_ptr<TweenCore>& sender) {
        if (_tweener == sender) _tweener = nullptr;
    }));
    return group;
}

// Runs once per component. Targets already assigned win over those found on the object, and one
// added to the object later is not picked up.
void UITween_Dll::Prepare() {
    if (_prepared) return;
    _prepared = true;
    if (!_transform) _transform = transform().As<RectTransform>();
    if (!_canvasGroup) _canvasGroup = GetComponent<CanvasGroup>();
    if (!_colorGroup) _colorGroup = GetComponent<UIColorGroup_Dll>();
    Cache();
}

void UITween_Dll::OnEnable() {
    // Play prepares by itself, so this does not depend on OnStart having run.
    if (playOnAwake) Play();
}

// Captures the starting look even when nothing plays on enabling.
void UITween_Dll::OnStart() { Prepare(); }

void UITween_Dll::OnDisable() {
    // Released before restoring, so that the group does not write over the restored look. The next
    // Play then reads its current values from that look.
    ReleaseTweener();
    Restore();
}

// Drops the group without restoring, unlike OnDisable.
void UITween_Dll::OnDestroy() { ReleaseTweener(); }

}  // namespace keln
