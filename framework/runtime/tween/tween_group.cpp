#include "framework/runtime/tween/tween_group.h"

#include "framework/runtime/tween/tween_wait.h"

namespace keln {
namespace {

constexpr const char* kSetLoopTypeMessage =
    "LoopType may only be one of the following values: TweenLoopType.NONE, TweenLoopType.LOOP";
constexpr const char* kPlayLoopTypeMessage =
    "LoopType may only be one of the following values: TweenLoopType.None, TweenLoopType.Loop";

bool Runs(TweenState state) { return state == TweenState::PLAYING || state == TweenState::STARTED; }

int32_t Decremented(int32_t count) { return static_cast<int32_t>(static_cast<uint32_t>(count) - 1u); }

}  // namespace

CachePool<TweenGroup>& TweenGroupPool() {
    static CachePool<TweenGroup> shared(10, 10);
    return shared;
}

std::shared_ptr<TweenGroup> TweenGroup::Obtain() { return TweenGroupPool().Get(); }

TweenGroup::~TweenGroup() {
    for (const std::shared_ptr<TweenCore>& child : _children) Unlist(child);
}

TweenGroup& TweenGroup::ApendTween(const Children& tweens) {
    if (tweens.empty()) throw ArgumentError("At least one tween needed");
    for (const std::shared_ptr<TweenCore>& tween : tweens) {
        if (!tween) continue;
        ++tween->groups_;
        _children.push_back(tween);
    }
    return *this;
}

TweenGroup& TweenGroup::AppendDelay(float seconds) {
    std::shared_ptr<TweenWait> wait = TweenWait::Obtain(seconds);
    _waits.push_back(wait);
    return ApendTween({wait});
}

void TweenGroup::Unlist(const std::shared_ptr<TweenCore>& child) { --child->groups_; }

TweenGroup& TweenGroup::CleanTweens() {
    for (const std::shared_ptr<TweenCore>& child : _children) Unlist(child);
    _children.clear();
    GiveBackWaits();
    return *this;
}

void TweenGroup::GiveBackWaits() {
    // Only once no list holds a wait may it go back, or a group would play a wait that someone else now uses.
    for (const std::shared_ptr<TweenWait>& wait : _waits) {
        if (wait->groups_ == 0) wait->Release();
    }
    _waits.clear();
}

TweenGroup& TweenGroup::SetMode(TweenGroupMode value) {
    mode = value;
    return *this;
}

TweenGroup& TweenGroup::SetDelay(float seconds) {
    delay = seconds;
    return *this;
}

TweenGroup& TweenGroup::SetLoopCount(int32_t value) {
    loopCount = value;
    return *this;
}

TweenGroup& TweenGroup::SetAutoCleanup(bool value) {
    autoCleanUp = value;
    return *this;
}

TweenGroup& TweenGroup::SetLoopType(TweenWrapMode value) {
    if (value != TweenWrapMode::None && value != TweenWrapMode::Loop) throw ArgumentError(kSetLoopTypeMessage);
    loopType = value;
    return *this;
}

TweenGroup& TweenGroup::SetIsTimeScaleIndependent(bool value) {
    for (const std::shared_ptr<TweenCore>& child : Children(_children)) child->SetIsTimeScaleIndependent(value);
    isTimeScaleIndependent = value;
    return *this;
}

TweenGroup& TweenGroup::Play() {
    if (loopType != TweenWrapMode::None && loopType != TweenWrapMode::Loop) throw ArgumentError(kPlayLoopTypeMessage);
    _currentTween = nullptr;
    _currentIndex = -1;
    _childrenStarted = false;
    TweenCore::Play();
    return *this;
}

TweenGroup& TweenGroup::Pause() {
    if (!Runs(state_)) return *this;
    if (mode == TweenGroupMode::Concurrent) {
        for (const std::shared_ptr<TweenCore>& child : Children(_children)) child->Pause();
    } else if (const std::shared_ptr<TweenCore> current = _currentTween) {
        current->Pause();
    }
    if (Runs(state_)) {
        state_ = TweenState::PAUSED;
        TriggerPaused();
    }
    return *this;
}

TweenGroup& TweenGroup::Resume() {
    if (state_ != TweenState::PAUSED) return *this;
    if (mode == TweenGroupMode::Concurrent) {
        for (const std::shared_ptr<TweenCore>& child : Children(_children)) child->Resume();
    } else if (const std::shared_ptr<TweenCore> current = _currentTween) {
        current->Resume();
    }
    if (state_ == TweenState::PAUSED) {
        state_ = TweenState::PLAYING;
        TriggerResumed();
    }
    return *this;
}

TweenGroup& TweenGroup::Rewind() {
    for (const std::shared_ptr<TweenCore>& child : Children(_children)) child->Rewind();
    _currentTween = nullptr;
    _currentIndex = -1;
    _childrenStarted = false;
    currentTime = 0;
    startTime = GetCurrentTime();
    return *this;
}

TweenGroup& TweenGroup::Stop() {
    if (state_ == TweenState::STOPPED) return *this;
    for (const std::shared_ptr<TweenCore>& child : Children(_children)) child->Stop();
    _currentTween = nullptr;
    _currentIndex = -1;
    TweenCore::Stop();
    return *this;
}

void TweenGroup::PlayAll() {
    _childrenStarted = true;
    // A copy: a child's callbacks may change the list.
    for (const std::shared_ptr<TweenCore>& child : Children(_children)) child->Play();
}

void TweenGroup::Update() {
    if (_children.empty()) return;
    // Callbacks below may release the group into its pool; it must outlive this step.
    const std::shared_ptr<TweenCore> hold = shared_from_this();
    if (state_ == TweenState::STARTED) {
        const double now = GetCurrentTime();
        if (now < startTime + delay) return;
        if (mode == TweenGroupMode::Concurrent) PlayAll();
        startTime = now;
        currentTime = 0;
        state_ = TweenState::PLAYING;
    } else if (state_ != TweenState::PLAYING) {
        return;
    }
    if (mode == TweenGroupMode::Concurrent) {
        ConcurrentStep();
    } else {
        SequentialStep();
    }
}

void TweenGroup::ConcurrentStep() {
    if (!_childrenStarted) {
        PlayAll();
        return;
    }
    for (const std::shared_ptr<TweenCore>& child : _children) {
        if (child->state() != TweenState::STOPPED) return;
    }
    if (loopType == TweenWrapMode::Loop) {
        const int32_t before = loopCount;
        loopCount = Decremented(loopCount);
        if (before != 1) {
            TriggerLoopComplete();
            if (state_ != TweenState::PLAYING) return;
            Rewind();
            Play();
            return;
        }
    }
    Stop();
    TriggerComplete();
    if (autoCleanUp) DoCleanUp();
}

void TweenGroup::SequentialStep() {
    if (_currentTween && _currentTween->state() != TweenState::STOPPED) return;
    if (Advance()) return;
    Stop();
    TriggerComplete();
}

bool TweenGroup::Advance() {
    if (_children.empty()) return false;
    if (_currentIndex < 0) {
        // The first step of a run, or the first since a rewind or a resume during the delay.
        _currentIndex = 0;
    } else if (_currentIndex + 1 >= static_cast<int32_t>(_children.size())) {
        if (loopType != TweenWrapMode::Loop) return false;
        const int32_t before = loopCount;
        loopCount = Decremented(loopCount);
        if (before == 1) return false;
        TriggerLoopComplete();
        _currentIndex = 0;
        if (state_ == TweenState::STOPPED || _children.empty()) return false;
    } else {
        ++_currentIndex;
    }
    _currentTween = _children[static_cast<size_t>(_currentIndex)];
    _currentTween->Play();
    return true;
}

void TweenGroup::DoCleanUp() {
    for (size_t index = 0; index < _children.size();) {
        const std::shared_ptr<TweenCore> child = _children[index];
        if (!child->autoCleanUp) {
            ++index;
            continue;
        }
        _children.erase(_children.begin() + static_cast<ptrdiff_t>(index));
        Unlist(child);
        if (child->groups_ == 0) {
            if (auto* poolable = dynamic_cast<IPoolableTween*>(child.get())) poolable->Release();
        }
    }
}

void TweenGroup::Reset() {
    Stop();
    if (autoCleanUp) DoCleanUp();
    TweenCore::Reset();
    mode = TweenGroupMode::Sequential;
    autoCleanUp = false;
    CleanTweens();
}

void TweenGroup::Release() {
    const std::shared_ptr<TweenGroup> self = std::static_pointer_cast<TweenGroup>(shared_from_this());
    Stop();
    Reset();
    TweenGroupPool().Back(self);
}

}  // namespace keln
