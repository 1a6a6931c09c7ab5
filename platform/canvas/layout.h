#pragma once

#include "platform/canvas/rect_transform.h"

namespace platform {

/// A component that has wishes for the size of its rectangle. A negative answer is no opinion.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;

    /// The layout pass calls these before it reads the sizes of that axis: children before parents, widths first.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}

    virtual float minWidth() const { return 0; }
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return 0; }
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const { return -1; }
    /// The opinions of the highest priority on an object count, and of those the largest.
    virtual int32_t layoutPriority() const { return 0; }
};

/// A component that places or sizes its own rectangle or its children's, in the layout pass.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;

    /// Parents before children, and every width before the first height.
    virtual void ApplyLayout(Axis axis) = 0;
};

/// The layout pass, which runs after the before-canvas hook. Disabled components take no part. Main thread only.
namespace Layout {

/// Queues the rectangle, together with the unbroken line of controllers above it, for the next pass. An inactive one
/// is ignored.
void MarkForRebuild(Ref<RectTransform> rect);
/// Lays one tree out at once.
void RebuildNow(Ref<RectTransform> root);
/// Marks that are made during a pass wait for the next.
void RebuildMarked();
bool isRebuilding();

/// 0 when nobody has an opinion. The preferred size is at least the minimum.
float MinSize(Ref<RectTransform> rect, Axis axis);
float PreferredSize(Ref<RectTransform> rect, Axis axis);
float FlexibleSize(Ref<RectTransform> rect, Axis axis);

}  // namespace Layout
}  // namespace platform
