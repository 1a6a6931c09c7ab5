#include "framework/runtime/tween/tween_wait.h"

namespace keln {

CachePool<TweenWait>& TweenWaitPool() {
    static CachePool<TweenWait> shared(10, 10);
    return shared;
}

std::shared_ptr<TweenWait> TweenWait::Obtain(float seconds) {
    std::shared_ptr<TweenWait> wait = TweenWaitPool().Get();
    wait->delay = seconds;
    return wait;
}

void TweenWait::Update() {
    if (state_ == TweenState::STARTED) {
        // A wait has no delay phase: its delay is its length.
        _interval = 0;
        startTime = GetCurrentTime();
        state_ = TweenState::PLAYING;
        return;
    }
    if (state_ != TweenState::PLAYING) return;
    _interval += GetDeltaTime();
    if (delay <= _interval) {
        Stop();
        TriggerComplete();
    }
}

TweenWait& TweenWait::FastForward() {
    currentTime = 1;
    _interval = delay;
    return *this;
}

TweenWait& TweenWait::Rewind() {
    _interval = 0;
    currentTime = 0;
    startTime = GetCurrentTime();
    return *this;
}

void TweenWait::Release() {
    const std::shared_ptr<TweenWait> self = std::static_pointer_cast<TweenWait>(shared_from_this());
    // A wait that went back running would end later under its next owner's settings.
    Stop();
    Reset();
    TweenWaitPool().Back(self);
}

}  // namespace keln
