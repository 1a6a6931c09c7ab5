#pragma once

#include <memory>
#include <string>

#include "framework/foundation/vocabulary.h"
#include "framework/runtime/tasks/invalidate.h"
#include "platform/scene/behaviour.h"

namespace keln {

class CoroutineTask;

/// The base of scene components that show pooled template instances under a container child of their own, and redraw
/// from flags: changes add `InvalidateType` flags, and one redraw a frame later does what they name. Disabling or
/// destroying the component hands every instance under the container back to its pool. Main thread only.
class AssetBehaviorCore : public Behaviour {
public:
    /// At most this many children go back to their pools in one `ClearChildren`.
    static constexpr int32_t kMaxClearedChildren = 1002;

    /// Made on demand, named "__<OBJECT NAME>_PREFAB_CONTAINER__". One that has been moved elsewhere is forgotten, and
    /// a new one made.
    Ref<Transform> container();

    /// Adds the flags; with `callLater`, schedules a redraw for the next frame unless one is pending or the component
    /// is not running.
    void Invalidate(InvalidateType property = InvalidateType::All, bool callLater = true);
    bool IsInvalidate(InvalidateType property) const { return _invalidCache.Contains(property); }
    bool IsInvalidate(InvalidateType property, InvalidateType args) const {
        return _invalidCache.Contains(property, args);
    }
    /// Drops the pending redraw and draws now.
    void ValidateNow();
    bool redrawPending() const { return static_cast<bool>(_delayer); }

    /// An engine routine of this component.
    Routine StartCoroutine(Routine routine) { return StartRoutine(std::move(routine)); }
    /// None is ignored.
    void StopCoroutine(Routine handle) { handle.Stop(); }
    void StopCoroutine(const std::shared_ptr<CoroutineTask>& handle);

    /// Hands the container's children back to their pools, at most `kMaxClearedChildren` of them.
    virtual void ClearChildren();

protected:
    AssetBehaviorCore() = default;

    /// Redoes what the pending flags name. What it throws is logged.
    virtual void Draw() = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    InvalidateCache _invalidCache;
    bool _destroyed = false;

private:
    Routine DrawNextFrame();
    void DrawAndClear();
    /// Tells the memory report, and hands every instance back.
    void LetGo(const std::string& line);

    Routine _delayer;
    Ref<Transform> _container;
};

}  // namespace keln
