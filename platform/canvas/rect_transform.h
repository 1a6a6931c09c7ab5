#pragma once

#include <array>

#include "platform/math/rect.h"
#include "platform/scene/scene_object.h"

namespace platform {

enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };
enum class RectEdge : int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };

/// A transform with a rectangle, placed within its parent's. Main thread only.
///
/// The two anchors are fractions of the parent's rectangle (which is empty when the parent has none) and span a box.
/// The rectangle is that box's size plus `sizeDelta`, and its pivot lies `anchoredPosition` away from the same
/// fraction of the box. The local position, the offsets and `rect` follow from these five, and setting one of them
/// changes `anchoredPosition` and `sizeDelta` to match. Everything below is up to date when a setter returns.
class RectTransform final : public Transform {
public:
    /// A new object with a centred rectangle of 100 by 100, in its parent's layer.
    static Ref<RectTransform> Create(std::string name, Ref<Transform> parent = {});
    /// The object's rectangle transform; it is given one if it has none.
    static Ref<RectTransform> Require(SceneObject& object);

    Vector2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(Vector2 anchor) { Set(anchorMin_, anchor); }
    Vector2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(Vector2 anchor) { Set(anchorMax_, anchor); }
    /// The fraction of the rectangle that lies at the local origin.
    Vector2 pivot() const { return pivot_; }
    void setPivot(Vector2 pivot) { Set(pivot_, pivot); }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(Vector2 position) { Set(anchoredPosition_, position); }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vector2 size) { Set(sizeDelta_, size); }

    /// From the lower anchor to the lower-left corner. Setting it leaves the opposite corner in place.
    Vector2 offsetMin() const { return anchoredPosition_ - Scale(sizeDelta_, pivot_); }
    void setOffsetMin(Vector2 offset) { SetOffsets(offset, offsetMax()); }
    /// From the upper anchor to the upper-right corner.
    Vector2 offsetMax() const { return anchoredPosition_ + Scale(sizeDelta_, Vector2::kOne - pivot_); }
    void setOffsetMax(Vector2 offset) { SetOffsets(offsetMin(), offset); }

    /// In its own space.
    const Rect& rect() const { return rect_; }
    /// Lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> GetWorldCorners() const;

    /// Makes `rect` this large on one axis, whatever the anchors.
    void SetSize(Axis axis, float size);
    /// Anchors it to one edge of the parent, `inset` away from it. The other axis is left alone.
    void PlaceFromEdge(RectEdge edge, float inset, float size);
    /// Covers the parent's rectangle, from now on.
    void StretchToParent();

private:
    friend class LayoutQueue;

    void OnPositionSet() override;
    void OnRelinked(Keep keep) override;
    void OnSettled() override;
    void OnAdopted() override;

    void Set(Vector2& field, Vector2 value);
    void SetOffsets(Vector2 min, Vector2 max);
    /// The box between the anchors, in the parent's space.
    Rect AnchorBox() const;
    Vector2 AnchorPoint(const Rect& box) const { return box.min() + Scale(box.size(), pivot_); }

    void Update();
    /// Works out the position and the rectangle, here and wherever they matter below. Notifies nobody.
    void Resolve();
    /// Tells the behaviours of the rectangles that `Resolve` has changed.
    void AnnounceChanges();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
    Rect rect_;
    bool changeIsUnannounced_ = false;
    bool queuedForLayout_ = false;
};

}  // namespace platform
