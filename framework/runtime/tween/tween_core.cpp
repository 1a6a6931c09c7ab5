/*
 * Drives a tween's life cycle: settings are chained through setters that return the tween, Play
 * stamps the start time and registers it with TweenManager, and Pause, Resume and Stop move its
 * state and fire the matching callbacks. Callbacks live in one block that is allocated when the
 * first is set, so a tween without any pays only for a null check. A tween must be owned by a
 * shared_ptr before it registers or fires a callback, because both call shared_from_this.
 */
#include "framework/runtime/tween/tween_core.h"

#include <algorithm>
#include <cmath>

#include "framework/runtime/tween/tween_manager.h"

namespace keln {

// The order is fixed: the completion callback displaced by Chain, then the init action, then Play,
// so the action can still configure the next tween before it starts. Each of the three may be
// empty.
void TweenCore::ChainNode::Create(const std::shared_ptr<TweenCore>& sender) const {
    if (callback) callback(sender);
    if (action) action();
    if (tween) tween->Play();
}

double TweenCore::elapsedTime() const { return GetCurrentTime() - startTime; }

TweenCore& TweenCore::SetIsTimeScaleIndependent(bool value) {
    isTimeScaleIndependent = value;
    return *this;
}

// Returns the tween passed in, not this one, so a.Chain(b).Chain(c) hangs c on b. The node holds a
// strong reference, which keeps the next tween alive while it waits.
std::shared_ptr<TweenCore> TweenCore::Chain(std::shared_ptr<TweenCore> tween, Delegate<void()> initFunc) {
    if (!tween) throw ArgumentError("Value cannot be null. (Parameter 'tween')");
    // The current completion callback must be read here, before the line below overwrites its
    // slot.
    auto node = std::make_shared<const ChainNode>(ChainNode{std::move(initFunc), tween, tweenComplete()});
    SetEvent(&Events::complete) = [node](std::shared_ptr<TweenCore> sender) { node->Create(sender); };
    return tween;
}

TweenCore& TweenCore::FastForward() {
    currentTime = 1;
    return *this;
}

TweenCore& TweenCore::Play() {
    state_ = TweenState::STARTED;
    startTime = GetCurrentTime();
    currentTime = 0;
    // Registration comes before the started callback, so a callback that calls Stop finds the
    // tween registered and can remove it. Playing again restarts the clock without a second
    // registration.
    RegisterToManager();
    TriggerStarted();
    return *this;
}

TweenCore& TweenCore::Pause() {
    // In other states this does nothing and fires no callback. A paused tween stays registered.
    if (state_ == TweenState::PLAYING || state_ == TweenState::STARTED) {
        state_ = TweenState::PAUSED;
        TriggerPaused();
    }
    return *this;
}

TweenCore& TweenCore::Resume() {
    if (state_ == TweenState::PAUSED) {
        state_ = TweenState::PLAYING;
        TriggerResumed();
    }
    return *this;
}

TweenCore& TweenCore::Rewind() {
    currentTime = 0;
    startTime = GetCurrentTime();
    return *this;
}

TweenCore& TweenCore::Stop() {
    if (state_ != TweenState::STOPPED) {
        // The manager's hold may be the only one, and outside a pass it ends at once.
        const std::shared_ptr<TweenCore> alive = weak_from_this().lock();
        // Removal and the state change precede the callback, so a stopped callback may call Play
        // and register afresh without Stop undoing it afterwards.
        RemoveFromManager();
        state_ = TweenState::STOPPED;
        TriggerStopped();
    }
    return *this;
}

TweenCore& TweenCore::SetCurve(std::shared_ptr<const Curve> curve) {
    curveData = std::move(curve);
    return *this;
}

TweenCore& TweenCore::SetEaseType(EaseType t) {
    easeType_ = t;
    ease = TweenEasingFunctions::GetFunction(t);
    return *this;
}

TweenCore& TweenCore::SetEaseType(int32_t t) { return SetEaseType(static_cast<EaseType>(t)); }

TweenCore& TweenCore::SetDelay(float seconds) {
    delay = seconds;
    return *this;
}

TweenCore& TweenCore::SetLoopType(TweenWrapMode value) {
    loopType = value;
    return *this;
}

TweenCore& TweenCore::SetLoopCount(int32_t value) {
    loopCount = value;
    return *this;
}

TweenCore& TweenCore::SetDuration(float seconds) {
    duration = seconds;
    return *this;
}

TweenCore& TweenCore::SetEndRelative(bool value) {
    endIsOffset_ = value;
    return *this;
}

TweenCore& TweenCore::SetSelfTick(bool value) {
    selfTick = value;
    return *this;
}

// There is one slot per event, so this replaces the earlier callback. Called after Chain, it also
// drops the link to the next tween.
TweenCore& TweenCore::OnComplete(TweenCallback callback) {
    SetEvent(&Events::complete) = std::move(callback);
    return *this;
}

TweenCore& TweenCore::OnLoopComplete(TweenCallback callback) {
    SetEvent(&Events::loopComplete) = std::move(callback);
    return *this;
}

TweenCore& TweenCore::OnPaused(TweenCallback callback) {
    SetEvent(&Events::paused) = std::move(callback);
    return *this;
}

TweenCore& TweenCore::OnResumed(TweenCallback callback) {
    SetEvent(&Events::resumed) = std::move(callback);
    return *this;
}

TweenCore& TweenCore::OnStart(TweenCallback callback) {
    SetEvent(&Events::started) = std::move(callback);
    return *this;
}

TweenCore& TweenCore::OnStop(TweenCallback callback) {
    SetEvent(&Events::stopped) = std::move(callback);
    return *this;
}

void TweenCore::Reset() {
    // A generation number noted before the reset no longer matches afterwards.
    ++generation_;
    ease = TweenEasingFunctions::Linear;
    loopType = TweenWrapMode::None;
    autoCleanUp = false;
    selfTick = false;
    isTimeScaleIndependent = false;
    curveData = nullptr;
    currentTime = 0;
    startTime = 0;
    delay = 0;
    // The callbacks go; their room stays for the tween's next use.
    if (events_) *events_ = Events();
}

namespace {

// The tween is taken by value so that the coroutine frame shares its ownership across the
// suspension.
Routine WaitOnce(std::shared_ptr<TweenCore> tween) {
    if (tween->state() == TweenState::STOPPED) co_return;
    co_yield Wait::Frame();
}

}  // namespace

Routine TweenCore::WaitForCompletion() { return WaitOnce(shared_from_this()); }

// Returns a reference to a shared empty callback when no block exists, so reading never allocates.
const TweenCallback& TweenCore::Event(TweenCallback Events::*which) const {
    static const TweenCallback none;
    return events_ ? (*events_).*which : none;
}

TweenCallback& TweenCore::SetEvent(TweenCallback Events::*which) {
    if (!events_) events_ = std::make_unique<Events>();
    return (*events_).*which;
}

void TweenCore::Fire(TweenCallback Events::*which) {
    if (!events_ || !((*events_).*which)) return;
    // A copy: the callback may replace or drop itself while it runs.
    const TweenCallback call = (*events_).*which;
    call(shared_from_this());
}

void TweenCore::TriggerComplete() { Fire(&Events::complete); }

void TweenCore::TriggerLoopComplete() { Fire(&Events::loopComplete); }

void TweenCore::TriggerPaused() { Fire(&Events::paused); }

void TweenCore::TriggerResumed() { Fire(&Events::resumed); }

void TweenCore::TriggerStarted() { Fire(&Events::started); }

void TweenCore::TriggerStopped() { Fire(&Events::stopped); }

// Capped at the duration: started at 10 with a duration of 2, it gives 2 at time 13. Paused and
// stopped tweens give 0.
float TweenCore::GetTimeElapsed() const {
    if (state_ != TweenState::PLAYING && state_ != TweenState::STARTED) return 0;
    return std::min(duration, static_cast<float>(GetCurrentTime() - startTime));
}

void TweenCore::RegisterToManager() {
    if (registered || selfTick) return;
    TweenManager::Add(shared_from_this());
    registered = true;
}

void TweenCore::RemoveFromManager() {
    // Tests the flag alone, not selfTick, so a tween switched to self-ticking after Play is still
    // removed.
    if (!registered) return;
    TweenManager::Remove(*this);
    registered = false;
}

// Without a curve the input passes through unchanged, so 0.25 stays 0.25.
float TweenCore::EaseByCurve(float t) const { return curveData ? curveData->Evaluate(t) : t; }

}  // namespace keln
