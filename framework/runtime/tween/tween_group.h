#pragma once

#include <memory>
#include <vector>

#include "framework/foundation/containers/cache_pool.h"
#include "framework/runtime/tween/tween_core.h"

namespace keln {

class TweenWait;

enum class TweenGroupMode : int32_t { Sequential = 0, Concurrent = 1 };

/// Plays child tweens one after another or all together, with its own delay, loops and callbacks. The children belong
/// to whoever made them: the group plays, pauses, resumes, rewinds and stops them, and releases those marked auto
/// clean-up at the end of a concurrent run and when it is reset. While listed, a child does not release itself.
///
/// Pooled unlocked, ten at a time, or made with its constructor; a group never releases itself. Main thread only.
class TweenGroup final : public TweenCore, public IRecycle, public IPoolableTween {
public:
    using Children = std::vector<std::shared_ptr<TweenCore>>;

    /// A group from the pool, reset.
    static std::shared_ptr<TweenGroup> Obtain();

    TweenGroup() = default;
    /// The children it still lists may release themselves again.
    ~TweenGroup() override;

    TweenGroupMode mode = TweenGroupMode::Sequential;

    /// Appends in order; null entries are passed over. No tweens at all is an `ArgumentError`.
    TweenGroup& ApendTween(const Children& tweens);
    /// Appends a wait of `seconds`, which the group gives back to its pool when it lets go of it.
    TweenGroup& AppendDelay(float seconds);
    /// Empties the list; the children are neither stopped nor released.
    TweenGroup& CleanTweens();
    const Children& children() const { return _children; }
    Children::const_iterator begin() const { return _children.begin(); }
    Children::const_iterator end() const { return _children.end(); }

    TweenGroup& SetMode(TweenGroupMode value);
    TweenGroup& SetDelay(float seconds) override;
    TweenGroup& SetLoopCount(int32_t value) override;
    TweenGroup& SetAutoCleanup(bool value);
    /// Only `None` and `Loop`: any other is an `ArgumentError`, and the loop type stays.
    TweenGroup& SetLoopType(TweenWrapMode value);
    /// On every child, then on the group.
    TweenGroup& SetIsTimeScaleIndependent(bool value) override;

    /// A loop type other than `None` or `Loop`, set through the base, is an `ArgumentError` here.
    TweenGroup& Play() override;
    TweenGroup& Pause() override;
    TweenGroup& Resume() override;
    TweenGroup& Rewind() override;
    TweenGroup& Stop() override;
    void Update() override;
    /// Releases and drops each child marked auto clean-up.
    void DoCleanUp();
    void Reset() override;
    void Release() override;

private:
    void Unlist(const std::shared_ptr<TweenCore>& child);
    void PlayAll();
    void ConcurrentStep();
    void SequentialStep();
    /// Starts the next child, or the first again for a loop; false when the run is over.
    bool Advance();
    void GiveBackWaits();

    int32_t _currentIndex = -1;
    std::shared_ptr<TweenCore> _currentTween;
    Children _children;
    // Whether this run has played the children: a concurrent group rewound, or resumed during its delay, has not.
    bool _childrenStarted = false;
    // The waits `AppendDelay` made, which no one else holds.
    std::vector<std::shared_ptr<TweenWait>> _waits;
};

/// The pool of groups: start size 10, step 10, made on first use.
CachePool<TweenGroup>& TweenGroupPool();

}  // namespace keln
