#pragma once

#include <memory>

#include "framework/foundation/containers/cache_pool.h"
#include "framework/runtime/tween/tween_lite.h"

namespace keln {

/// Moves a point around `startValue` by noise whose amplitude fades from `magnitude` to nothing over `duration`
/// seconds of unscaled time, and ends at the start value. Pooled unlocked; with auto clean-up it goes back to the pool
/// when it ends. Main thread only.
class TweenShake final : public TweenCore, public IRecycle, public IPoolableTween {
public:
    /// From the pool, reset, with auto clean-up.
    static std::shared_ptr<TweenShake> Obtain();
    static std::shared_ptr<TweenShake> Obtain(Vector3 start, float magnitude, float duration, float speed, float delay,
                                              bool autoClean, TweenAssignmentCallback<Vector3> onExecute);

    TweenAssignmentCallback<Vector3> excute;
    float magnitude = 0;
    /// How fast the noise is read: its features pass at `speed` per second.
    float speed = 10;
    Vector3 startValue;

    Vector3 currentValue() const { return _currentValue; }

    TweenShake& SetAutoCleanup(bool value);
    TweenShake& SetDuration(float seconds) override;
    TweenShake& SetMagnitude(float value);
    TweenShake& SetSpeed(float value);
    TweenShake& SetStartValue(Vector3 value);
    TweenShake& OnExcute(TweenAssignmentCallback<Vector3> fn);
    /// Stored only: a shake runs on unscaled time.
    TweenShake& SetTimeScaleInependent(bool value);

    void Update() override;
    /// Keeps `magnitude`, `speed` and `duration`.
    void Reset() override;
    /// Stops the shake, resets it and gives it back.
    void Release() override;

private:
    Vector3 _currentValue;
};

/// The pool of shakes: start size 10, step 10, made on first use.
CachePool<TweenShake>& TweenShakePool();

}  // namespace keln
