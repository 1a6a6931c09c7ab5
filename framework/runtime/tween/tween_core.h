#pragma once

#include <cmath>
#include <cstdint>
#include <memory>

#include "framework/runtime/tween/easing.h"
#include "platform/core/delegate.h"
#include "platform/core/routine.h"
#include "platform/math/curve.h"

namespace keln {

enum class TweenState : int32_t { STOPPED = 0, PAUSED = 1, PLAYING = 2, STARTED = 3 };
/// What happens at the end of a pass.
enum class TweenWrapMode : int32_t { None = 0, Loop = 1, PingPong = 2 };

class TweenCore;
class ITweenUpdatable;

namespace TweenManager {
class Heap;

namespace detail {
/// The manager's clock, which every step reads: plain data, so that reading it costs a load.
struct Clock {
    float delta = 0;
    double currentTime = 0;
    double prev = 0;
    bool placed = false;
    bool ticked = false;
};
extern constinit Clock clock;
/// Places the manager on the tick centre.
void Place();
/// The frame's clock, for the time before the first tick.
double FrameTime();
}  // namespace detail

/// The time of the last tick in seconds. Before the first it is the frame's clock, so that a tween played then waits
/// out its delay like any later one.
inline double currentTime() {
    if (!detail::clock.placed) detail::Place();
    return detail::clock.ticked ? detail::clock.currentTime : detail::FrameTime();
}
/// Seconds between the last two ticks; 0 on the first.
inline float delta() {
    if (!detail::clock.placed) detail::Place();
    return detail::clock.delta;
}
}  // namespace TweenManager

/// The type of the six event callbacks; the tween passes itself.
using TweenCallback = Delegate<void(std::shared_ptr<TweenCore> sender)>;

/// The unit of work of the tween manager's list: one step a frame.
class ITweenUpdatable {
public:
    virtual ~ITweenUpdatable() = default;
    virtual void Update() = 0;

private:
    friend class TweenManager::Heap;
    // The manager's bookkeeping: roughly where the element sits in its list (elements only move towards the front),
    // and whether it has been taken out and waits for the list to drop it.
    int32_t heapSlot_ = -1;
    bool leaving_ = false;
};

/// A tween that goes back to the pool of its kind.
class IPoolableTween {
public:
    virtual ~IPoolableTween() = default;
    virtual void Release() = 0;
};

/// The base of every tween: its state, timing, easing, loops, callbacks and chaining, and its registration with the
/// `TweenManager`, which steps a played tween once a frame. Each kind supplies the step, `Update`.
///
/// A tween always lives in a `shared_ptr`: the manager co-owns the tweens it steps, a pool the ones that wait in it,
/// a group its children. Main thread only; callbacks run inside the manager's pass and may play, stop and release
/// tweens, this one included. Setters return the tween, for chains of calls.
class TweenCore : public ITweenUpdatable, public std::enable_shared_from_this<TweenCore> {
public:
    /// What `Chain` puts in place of the completion callback: the earlier callback, then `action`, then the next
    /// tween's `Play`.
    struct ChainNode {
        Delegate<void()> action;
        std::shared_ptr<TweenCore> tween;
        TweenCallback callback;

        void Create(const std::shared_ptr<TweenCore>& sender) const;
    };

    TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // The fields come in the order a step reads them, so that a step touches few cache lines: ten thousand tweens
    // step in a frame. What only events and setters read comes last.

    /// The progress of the current pass, 0 to 1: a fraction, not seconds.
    float currentTime = 0;
    /// Seconds a `STARTED` tween waits before it advances; a wait's whole length.
    float delay = 0;
    /// Seconds one pass takes at time scale 1. Zero or less completes a pass in one step.
    float duration = 0;

protected:
    TweenState state_ = TweenState::STOPPED;

public:
    /// Manager time in seconds at which the tween was last played or rewound, moved to the end of its delay.
    double startTime = 0;
    /// Null means no easing.
    TweenEasingCallback ease = nullptr;

protected:
    EaseType easeType_ = EaseType::Linear;
    bool endIsOffset_ = false;

public:
    /// Typed tweens then ignore the global time scale.
    bool isTimeScaleIndependent = false;
    /// When the last pass ends the tween goes back to its pool (typed tweens and shakes; a group's concerns its
    /// children). A child listed in a group waits for the group to release it.
    bool autoCleanUp = false;
    /// Playing does not register the tween with the manager; its owner steps it.
    bool selfTick = false;
    /// In the manager's list.
    bool registered = false;
    TweenWrapMode loopType = TweenWrapMode::None;
    /// Passes left: 1 is the last; 0 or less never reaches the end.
    int32_t loopCount = 0;

protected:
    /// Counts resets, so that a step can tell that a callback released the tween, which may now be someone else's.
    uint32_t generation_ = 0;

public:
    /// Evaluated at the progress when the ease type is `Curve`.
    std::shared_ptr<const Curve> curveData;

    /// The six event callbacks; each setter replaces the earlier one. Empty until one is set.
    const TweenCallback& tweenComplete() const { return Event(&Events::complete); }
    const TweenCallback& tweenLoopComplete() const { return Event(&Events::loopComplete); }
    const TweenCallback& tweenPaused() const { return Event(&Events::paused); }
    const TweenCallback& tweenResumed() const { return Event(&Events::resumed); }
    const TweenCallback& tweenStarted() const { return Event(&Events::started); }
    const TweenCallback& tweenStopped() const { return Event(&Events::stopped); }

    EaseType easeType() const { return easeType_; }
    bool endIsOffset() const { return endIsOffset_; }
    virtual TweenState state() const { return state_; }
    /// Manager time − `startTime`.
    double elapsedTime() const;

    virtual TweenCore& SetIsTimeScaleIndependent(bool value);
    /// Plays `tween` when this one completes, after the completion callback there was and `initFunc`; returns `tween`.
    /// A later `OnComplete` drops the chain. A null tween is an `ArgumentError`. A chain that comes back to its start
    /// keeps itself alive until one of its tweens is reset.
    virtual std::shared_ptr<TweenCore> Chain(std::shared_ptr<TweenCore> tween, Delegate<void()> initFunc = {});
    virtual TweenCore& FastForward();
    virtual TweenCore& Play();
    virtual TweenCore& Pause();
    virtual TweenCore& Resume();
    virtual TweenCore& Rewind();
    virtual TweenCore& Stop();
    virtual TweenCore& SetCurve(std::shared_ptr<const Curve> curve);
    /// Stores the kind, then asks `TweenEasingFunctions::GetFunction`; a kind outside the table throws there and
    /// leaves the kind stored with the easing there was.
    virtual TweenCore& SetEaseType(EaseType t);
    virtual TweenCore& SetEaseType(int32_t t);
    virtual TweenCore& SetDelay(float seconds);
    /// Unchecked: a group refuses a loop type it cannot run when it is played.
    TweenCore& SetLoopType(TweenWrapMode value);
    virtual TweenCore& SetLoopCount(int32_t value);
    virtual TweenCore& SetDuration(float seconds);
    TweenCore& SetEndRelative(bool value);
    TweenCore& SetSelfTick(bool value);
    TweenCore& OnComplete(TweenCallback callback);
    TweenCore& OnLoopComplete(TweenCallback callback);
    TweenCore& OnPaused(TweenCallback callback);
    TweenCore& OnResumed(TweenCallback callback);
    TweenCore& OnStart(TweenCallback callback);
    TweenCore& OnStop(TweenCallback callback);
    virtual void Reset();
    void Update() override = 0;
    /// Two steps: the first ends at once for a stopped tween and otherwise yields a frame; the second ends.
    virtual Routine WaitForCompletion();

    virtual void TriggerComplete();
    virtual void TriggerPaused();
    virtual void TriggerResumed();
    virtual void TriggerStarted();
    virtual void TriggerStopped();

    std::shared_ptr<TweenCore> self() { return shared_from_this(); }

protected:
    static double GetCurrentTime() { return TweenManager::currentTime(); }
    static float GetDeltaTime() { return TweenManager::delta(); }
    /// When `PLAYING` or `STARTED`: the smaller of `duration` and the seconds since `startTime`; otherwise 0.
    float GetTimeElapsed() const;
    void RegisterToManager();
    void RemoveFromManager();
    /// `curveData` at `t`, or `t` without a curve.
    float EaseByCurve(float t) const;
    /// The eased progress: the curve for `Curve`, else `ease`, else `p`.
    float Eased(float p) const {
        if (easeType_ == EaseType::Curve) return EaseByCurve(p);
        return ease ? ease(p) : p;
    }
    /// Advances progress `p` by `delta` seconds of a pass of `length` seconds; 1 ends the pass.
    static float Advance(float p, float delta, float length) {
        // A pass of no length (or of a length that is not a number) is over at once, also on a step without time.
        if (!(length > 0)) return 1;
        const float s = delta / length;
        if (std::abs(1 - p) <= s) return 1;
        return p + (1 - p >= 0 ? 1.0f : -1.0f) * s;
    }
    void TriggerLoopComplete();
    /// Whether the tween should go back to its pool on its own at the end of its last pass.
    bool releasesItself() const { return autoCleanUp && groups_ == 0; }

private:
    friend class TweenGroup;

    /// Apart from the fields that every step reads: most tweens set one callback or two, and they are read only when
    /// something happens.
    struct Events {
        TweenCallback complete, loopComplete, paused, resumed, started, stopped;
    };

    const TweenCallback& Event(TweenCallback Events::*which) const;
    TweenCallback& SetEvent(TweenCallback Events::*which);
    void Fire(TweenCallback Events::*which);

    std::unique_ptr<Events> events_;

    // The groups that list this tween.
    int32_t groups_ = 0;
};

}  // namespace keln
