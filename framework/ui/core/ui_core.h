#pragma once

#include <string>
#include <string_view>

#include "framework/runtime/tasks/invalidate.h"
#include "framework/ui/core/rebuild_queue.h"
#include "framework/ui/core/ui_roles.h"
#include "platform/canvas/rect_transform.h"
#include "platform/canvas/ui_behaviour.h"

namespace keln {

/// The base of widgets that redraw from flags. A change adds `InvalidateType` flags to the pending mask and queues the
/// widget once; the next rebuild pass calls `Draw`, which redoes what the flags name, and then the mask is cleared. So
/// a widget is drawn at most once a frame however often it changes. Its style, an instance of `prefab`, hangs in a
/// container child "UI Container", which is made when the widget is first enabled unless its template has one.
/// Main thread only.
///
/// `Draw` tests the flags with `IsInvalidate` in the order Style, Size, Data; a style branch that needs layout and
/// data again adds them with `callLater` false, so that the same `Draw` sees them.
class UICore : public UiBehaviour, public IUIElement, public IUIRebuildElement {
public:
    /// The style template; `DrawStyle` puts an instance of it in the container.
    Ref<SceneObject> prefab;

    const std::string& name() const override { return UiBehaviour::name(); }
    Ref<Transform> transform() const override { return UiBehaviour::transform(); }
    /// The container, not the widget's own transform.
    Ref<RectTransform> rectTransform() const { return _rectTransform; }

    /// Adds the flags and queues the widget; nothing while it is not active and enabled.
    void Invalidate(InvalidateType val) { Invalidate(val, true); }
    /// Draws now what the pending flags name, and clears them; only while active and enabled with a container.
    /// Nothing while it draws already. An exception from `Draw` reaches the caller. A queued widget stays queued.
    void DrawNow();
    /// Logs "-" and `prefix`, then the name of each rectangle from the container upward, each followed by "=>".
    void PrintHierachy(std::string_view prefix) const;

    /// For the rebuild pass: `Draw`, with a failure logged, then the flags and the queued mark cleared.
    void OnRebuild() override;
    Behaviour* rebuildBehaviour() override { return this; }

    /// The pending flags.
    InvalidateType pendingFlags() const { return _valid.mask(); }
    bool isQueued() const { return _dirtyRegister; }

protected:
    /// True while `Draw` runs.
    bool validateUpdating = false;

    void Invalidate() { Invalidate(InvalidateType::All, true); }
    void Invalidate(bool callLater) { Invalidate(InvalidateType::All, callLater); }
    /// With `callLater` false the flags are only added: the way to widen the `Draw` under way.
    void Invalidate(InvalidateType val, bool callLater);

    bool IsInvalidate(InvalidateType flags) const { return _valid.Contains(flags); }
    bool IsInvalidate(InvalidateType flags, InvalidateType more) const { return _valid.Contains(flags, more); }

    /// After the rectangle has changed size, and `Size` has been added.
    virtual void OnDimensionChange() {}
    /// Redraws what the pending flags name.
    virtual void Draw() = 0;
    /// Returns the old style instance to its pool, and takes a new one.
    virtual void DrawStyle();
    /// Returns every child of the container to its pool.
    virtual void ClearChildren();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnRectChanged() override;

private:
    friend struct UiCoreRegistration;

    bool _dirtyRegister = false;
    InvalidateCache _valid;
    Ref<RectTransform> _rectTransform;
};

}  // namespace keln
