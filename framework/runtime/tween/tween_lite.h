#pragma once

#include <memory>
#include <string>

#include "framework/foundation/containers/object_pool.h"
#include "framework/runtime/ticker/time_scale.h"
#include "framework/runtime/tween/interpolator_factory.h"
#include "framework/runtime/tween/tween_core.h"
#include "framework/runtime/tween/tween_manager.h"

namespace keln {

/// Receives each value that a tween computes.
template <class T>
using TweenAssignmentCallback = Delegate<void(T currentValue)>;
/// Asked for a fresh start or end value each time a tween is played.
template <class T>
using TweenSycnCallback = Delegate<T()>;

enum class TweenDirection : int32_t { FORWARD = 0, REVERSE = 1 };

/// The value tween: moves a T from `startValue` to `endValue` through its interpolator, eased, and hands each value to
/// `execute`, which writes it wherever it belongs. Pooled per T: `Obtain` one, configure it, `Play` it; with
/// auto clean-up it goes back to the pool after its Complete callback, so its owner must not keep it past that.
///
/// A tween made new has every field zero or empty, but writes its first value when played; one handed out again has
/// the values of `Reset` (duration 1, loop count −1). Main thread only; a step allocates nothing.
template <class T>
class TweenLite : public TweenCore, public IPoolableTween {
public:
    using Pointer = std::shared_ptr<TweenLite>;

    /// The pool of this value type, locked, made on first use.
    static ObjectPool<TweenLite>& pool() {
        static ObjectPool<TweenLite> shared;
        return shared;
    }
    static Pointer Obtain(bool clearup = true) {
        Pointer tween = pool().Get();
        tween->SetAutoCleanUp(clearup);
        return tween;
    }

    // In the order a step reads them, as in the base.
    TweenAssignmentCallback<T> execute;
    std::shared_ptr<Interpolator<T>> interpolator;
    T startValue{};
    T endValue{};

private:
    T currentValue_{};

public:
    TweenDirection playDirection = TweenDirection::FORWARD;
    bool assignStartValueBeforeDelay = true;
    TweenSycnCallback<T> tweenSyncEndValue;
    TweenSycnCallback<T> tweenSyncStartValue;

    const T& currentValue() const { return currentValue_; }

    TweenLite& OnExecute(TweenAssignmentCallback<T> fn) {
        execute = std::move(fn);
        return *this;
    }
    TweenLite& OnComplete(TweenCallback callback) {
        TweenCore::OnComplete(std::move(callback));
        return *this;
    }
    TweenLite& OnSyncEndValue(TweenSycnCallback<T> fn) {
        tweenSyncEndValue = std::move(fn);
        return *this;
    }
    TweenLite& OnSyncStartValue(TweenSycnCallback<T> fn) {
        tweenSyncStartValue = std::move(fn);
        return *this;
    }
    TweenLite& SetEaseType(EaseType t) override {
        TweenCore::SetEaseType(t);
        return *this;
    }
    TweenLite& SetEaseType(int32_t t) override {
        TweenCore::SetEaseType(t);
        return *this;
    }
    TweenLite& SetSelfTick(bool value) {
        TweenCore::SetSelfTick(value);
        return *this;
    }
    TweenLite& SetCurve(std::shared_ptr<const Curve> curve) override {
        TweenCore::SetCurve(std::move(curve));
        return *this;
    }
    TweenLite& SetAutoCleanUp(bool value) {
        autoCleanUp = value;
        return *this;
    }
    TweenLite& SetDelay(float seconds) override { return SetDelay(seconds, assignStartValueBeforeDelay); }
    TweenLite& SetDelay(float seconds, bool assignStartValue) {
        delay = seconds;
        assignStartValueBeforeDelay = assignStartValue;
        return *this;
    }
    TweenLite& SetDuration(float seconds) override {
        duration = seconds;
        return *this;
    }
    TweenLite& SetEndRelative(bool value) {
        TweenCore::SetEndRelative(value);
        return *this;
    }
    TweenLite& SetLoopCount(int32_t value) override {
        loopCount = value;
        return *this;
    }
    TweenLite& SetLoopType(TweenWrapMode value) {
        TweenCore::SetLoopType(value);
        return *this;
    }
    TweenLite& SetTimeScaleIndependent(bool value) {
        SetIsTimeScaleIndependent(value);
        return *this;
    }
    TweenLite& SetStartValue(T value) {
        startValue = std::move(value);
        return *this;
    }
    TweenLite& SetEndValue(T value) {
        endValue = std::move(value);
        return *this;
    }
    TweenLite& SetInterpolator(std::shared_ptr<Interpolator<T>> value) {
        interpolator = std::move(value);
        return *this;
    }
    TweenLite& SetPlayDirection(TweenDirection direction) {
        playDirection = direction;
        return *this;
    }

    /// Asks the sync callbacks, takes the type's default interpolator when it has none, plays, and writes the value
    /// of progress 0 when `assignStartValueBeforeDelay` is set. Every pass starts here. A type without a default
    /// fails before the tween is played: it would fail at every step, and end every pass of the manager.
    TweenLite& Play() override {
        if (tweenSyncStartValue) startValue = tweenSyncStartValue();
        if (tweenSyncEndValue) endValue = tweenSyncEndValue();
        EnsureInterpolator();
        TweenCore::Play();
        if (assignStartValueBeforeDelay) Write(0);
        return *this;
    }

    /// One step of `delta` seconds at manager time `now`; for self-ticked tweens.
    void Update(float delta, double now) {
        if (state_ == TweenState::STARTED) {
            if (now < startTime + delay) return;
            startTime = now;
            currentTime = 0;
            state_ = TweenState::PLAYING;
        } else if (state_ != TweenState::PLAYING) {
            return;
        }
        const float d = isTimeScaleIndependent ? delta : delta * TimeScalar::timeScale();
        currentTime = Advance(currentTime, d, duration);
        Write(Eased(currentTime));
        if (currentTime < 1) return;
        EndPass();
    }
    void Update(float delta) { Update(delta, GetCurrentTime()); }
    void Update() override { Update(GetDeltaTime()); }

    TweenLite& Rewind() override {
        TweenCore::Rewind();
        EnsureInterpolator();
        Write(0);
        return *this;
    }
    TweenLite& FastForward() override {
        TweenCore::FastForward();
        EnsureInterpolator();
        return *this;
    }
    /// Writes the value of `t`, clamped to 0..1, without easing; the state stays.
    TweenLite& Seek(float t) {
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        currentTime = t;
        Write(t);
        return *this;
    }
    TweenLite& ReversePlayDirection() {
        playDirection = playDirection == TweenDirection::FORWARD ? TweenDirection::REVERSE : TweenDirection::FORWARD;
        return *this;
    }

    void Reset() override {
        Stop();
        endValue = startValue = currentValue_ = T{};
        endIsOffset_ = false;
        playDirection = TweenDirection::FORWARD;
        interpolator = nullptr;
        duration = 1;
        loopCount = -1;
        assignStartValueBeforeDelay = true;
        execute = nullptr;
        tweenSyncEndValue = tweenSyncStartValue = nullptr;
        TweenCore::Reset();
    }
    /// Stops and resets the tween, and gives it back to the pool, which refuses, with a logged error, the tween it has
    /// just taken back.
    void Release() override {
        // Held here: outside a pass, stopping ends the manager's hold at once.
        const std::shared_ptr<TweenLite> self = std::static_pointer_cast<TweenLite>(shared_from_this());
        Stop();
        Reset();
        pool().Release(self);
    }

    std::string ToString() const { return "TweenLite<" + InterpolatorFactory::ShortName(typeid(T)) + ">"; }

private:
    void EnsureInterpolator() {
        if (!interpolator) interpolator = InterpolatorFactory::Get<T>();
    }

    void Write(float t) {
        if (!interpolator) InterpolatorFactory::ThrowUnassigned(typeid(T));
        const T end = endIsOffset_ ? interpolator->Add(startValue, endValue) : endValue;
        currentValue_ =
            interpolator->Interpolate(startValue, end, playDirection == TweenDirection::REVERSE ? 1 - t : t);
        // An empty delegate does nothing; asking first would cost a second look at it.
        execute(currentValue_);
    }

    void EndPass() {
        // A callback may release the tween, and the pool hand it to someone else: from then on it is not ours to
        // play or release.
        const std::shared_ptr<TweenCore> hold = shared_from_this();
        const uint32_t generation = generation_;
        if (loopType == TweenWrapMode::PingPong || loopType == TweenWrapMode::Loop) {
            // The count wraps rather than overflows: a tween that has counted below zero loops on.
            const int32_t before = loopCount;
            loopCount = static_cast<int32_t>(static_cast<uint32_t>(loopCount) - 1u);
            if (before != 1) {
                TriggerLoopComplete();
                if (generation != generation_) return;
                if (loopType == TweenWrapMode::PingPong) {
                    ReversePlayDirection();
                } else {
                    if (endIsOffset_) startValue = currentValue_;
                    Rewind();
                }
                Play();
                return;
            }
        }
        Stop();
        TriggerComplete();
        if (releasesItself() && generation == generation_) Release();
    }
};

extern template class TweenLite<float>;
extern template class TweenLite<Vector2>;
extern template class TweenLite<Vector3>;
extern template class TweenLite<Color>;

}  // namespace keln
