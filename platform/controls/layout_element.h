/*
 * Keeps three pairs of sizes and hands them out through `ILayoutElement`; each setter goes through
 * `Set`, which marks the rectangle for a rebuild when the value differs.
 */
#pragma once

#include "platform/canvas/layout.h"
#include "platform/canvas/ui_behaviour.h"

namespace platform {

/// States sizes for its object's rectangle, which outrank those of its graphic. A negative one, as at first, is no
/// opinion. Main thread only.
class LayoutElement : public UiBehaviour, public ILayoutElement {
public:
    float minWidth() const override { return min_.x; }
    void setMinWidth(float width) { Set(min_.x, width); }
    float minHeight() const override { return min_.y; }
    void setMinHeight(float height) { Set(min_.y, height); }

    float preferredWidth() const override { return preferred_.x; }
    void setPreferredWidth(float width) { Set(preferred_.x, width); }
    float preferredHeight() const override { return preferred_.y; }
    void setPreferredHeight(float height) { Set(preferred_.y, height); }

    float flexibleWidth() const override { return flexible_.x; }
    void setFlexibleWidth(float share) { Set(flexible_.x, share); }
    float flexibleHeight() const override { return flexible_.y; }
    void setFlexibleHeight(float share) { Set(flexible_.y, share); }

    int32_t layoutPriority() const override { return 1; }

protected:
    // `Set` marks nothing while the element is inactive, so sizes changed in that time reach the
    // layout through this call.
    void OnEnable() override { MarkLayout(); }
    // The layout in place was made with these sizes, so it is due for a rebuild.
    void OnDisable() override { MarkLayout(); }
    void OnParentChanged() override { MarkLayout(); }

private:
    void Set(float& field, float value);
    void MarkLayout();

    // Each axis has its own say: {120, -1} here states a least width of 120 and leaves the height
    // open.
    Vector2 min_{-1, -1};
    Vector2 preferred_{-1, -1};
    Vector2 flexible_{-1, -1};
};

}  // namespace platform
