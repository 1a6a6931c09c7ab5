/*
 * Moves a point around its start value by fading noise, driven from Update while the shake is
 * listed with the manager. Obtain takes a pooled object and the setters fill it in; Update waits
 * out the delay, writes one position a step, and at the end stops, reports and perhaps releases.
 * Release is the only way back to the pool.
 */
#include "framework/runtime/tween/tween_shake.h"

#include "platform/math/noise.h"

namespace keln {

CachePool<TweenShake>& TweenShakePool() {
    static CachePool<TweenShake> shared(10, 10);
    return shared;
}

// Magnitude, speed and duration survive Reset, so a reused shake still has its last user's values
// until the caller sets them.
std::shared_ptr<TweenShake> TweenShake::Obtain() {
    std::shared_ptr<TweenShake> shake = TweenShakePool().Get();
    shake->autoCleanUp = true;
    return shake;
}

std::shared_ptr<TweenShake> TweenShake::Obtain(Vector3 start, float magnitude, float duration, float speed, float delay,
                                               bool autoClean, TweenAssignmentCallback<Vector3> onExecute) {
    std::shared_ptr<TweenShake> shake = Obtain();
    shake->startValue = start;
    shake->delay = delay;
    shake->duration = duration;
    shake->magnitude = magnitude;
    shake->speed = speed;
    shake->autoCleanUp = autoClean;
    shake->excute = std::move(onExecute);
    return shake;
}

TweenShake& TweenShake::SetAutoCleanup(bool value) {
    autoCleanUp = value;
    return *this;
}

TweenShake& TweenShake::SetDuration(float seconds) {
    duration = seconds;
    return *this;
}

TweenShake& TweenShake::SetMagnitude(float value) {
    magnitude = value;
    return *this;
}

// Changing this while playing makes the point jump, since the noise position is speed times
// elapsed time: 2 seconds in, going from 10 to 20 moves it from 20 to 40.
TweenShake& TweenShake::SetSpeed(float value) {
    speed = value;
    return *this;
}

TweenShake& TweenShake::SetStartValue(Vector3 value) {
    startValue = value;
    return *this;
}

TweenShake& TweenShake::OnExcute(TweenAssignmentCallback<Vector3> fn) {
    excute = std::move(fn);
    return *this;
}

TweenShake& TweenShake::SetTimeScaleInependent(bool value) {
    isTimeScaleIndependent = value;
    return *this;
}

void TweenShake::Update() {
    // The delay is judged and the noise read in double seconds since the start: the manager's clock counts from
    // 1970, and in single precision it would move in steps of two minutes.
    const double now = GetCurrentTime();
    if (state_ == TweenState::STARTED) {
        if (startTime + delay > now) return;
        startTime = now;
        currentTime = 0;
        state_ = TweenState::PLAYING;
    } else if (state_ != TweenState::PLAYING) {
        return;
    }
    currentTime = Advance(currentTime, GetDeltaTime(), duration);
    const float m = (1 - currentTime) * magnitude;
    const float at = speed * static_cast<float>(now - startTime);
    const Vector3 noise(GradientNoise(0.33f, at), GradientNoise(0.66f, at), GradientNoise(1.0f, at));
    // A noise value of 0.75 becomes 0.5 of the amplitude. With magnitude 4 at half time, m is 2
    // and the offset 1. At progress 1, m is 0, so the last call gets exactly the start value.
    _currentValue = startValue + Vector3(2 * noise.x - 1, 2 * noise.y - 1, 2 * noise.z - 1) * m;
    if (excute) excute(_currentValue);
    if (currentTime < 1) return;
    // Stop can give up the manager's hold and a callback the last other one; this keeps the
    // members below valid.
    const std::shared_ptr<TweenCore> hold = shared_from_this();
    const uint32_t generation = generation_;
    // Stopping comes first, so that a callback which plays the shake again is not undone.
    Stop();
    TriggerComplete();
    // If the callbacks changed the generation, this run no longer owns the shake and must not pool
    // it.
    if (releasesItself() && generation == generation_) Release();
}

void TweenShake::Reset() {
    TweenCore::Reset();
    startValue = {};
    excute = nullptr;
    _currentValue = {};
}

void TweenShake::Release() {
    const std::shared_ptr<TweenShake> self = std::static_pointer_cast<TweenShake>(shared_from_this());
    Stop();
    Reset();
    TweenShakePool().Back(self);
}

}  // namespace keln
