#pragma once

#include <memory>

#include "framework/foundation/containers/cache_pool.h"
#include "framework/runtime/tween/tween_core.h"

namespace keln {

/// A tween that only takes time: `delay` seconds of unscaled manager time, counted from its first step. A pause in a
/// sequential group. Pooled unlocked; it never releases itself. Main thread only.
class TweenWait final : public TweenCore, public IRecycle, public IPoolableTween {
public:
    static std::shared_ptr<TweenWait> Obtain(float seconds);

    void Update() override;
    /// The next step ends the wait.
    TweenWait& FastForward() override;
    TweenWait& Rewind() override;
    void Reset() override { TweenCore::Reset(); }
    /// Stops the wait, resets it and gives it back.
    void Release() override;

    float interval() const { return _interval; }

private:
    float _interval = 0;
};

/// The pool of waits: start size 10, step 10, made on first use.
CachePool<TweenWait>& TweenWaitPool();

}  // namespace keln
