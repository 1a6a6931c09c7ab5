/*
 * Keeps a rectangle's position and size in step with its anchors, pivot and parent. Setters store
 * into the five basic fields and call `Update`, which works in two phases: `Resolve` recomputes
 * this rectangle and those below that are affected, and `AnnounceChanges` then tells their
 * behaviours, which therefore see finished rectangles. Relinking splits the phases: `OnRelinked`
 * resolves and `OnSettled` announces.
 */
#include "platform/canvas/rect_transform.h"

#include <fmt/core.h>

#include "platform/canvas/ui_behaviour.h"
#include "platform/core/error.h"
#include "platform/core/log.h"

namespace platform {
namespace {

// `RectTransform` is final, so comparing the exact type finds all that a dynamic cast would.
RectTransform* AsRect(Ref<Transform> transform) {
    Transform* found = transform.get();
    return found && typeid(*found) == typeid(RectTransform) ? static_cast<RectTransform*>(found) : nullptr;
}

}  // namespace

Ref<RectTransform> RectTransform::Create(std::string name, Ref<Transform> parent) {
    const Ref<SceneObject> object = SceneObject::Create(std::move(name), parent);
    if (parent) object->layer = parent->sceneObject()->layer;
    const Ref<RectTransform> created = object->AddComponent<RectTransform>();
    // Puts the pivot on its anchor point, which with the default anchors and pivot is the centre
    // of the parent's rectangle.
    created->setAnchoredPosition({});
    return created;
}

Ref<RectTransform> RectTransform::Require(SceneObject& object) {
    RectTransform* present = AsRect(object.transform());
    return present ? present : object.AddComponent<RectTransform>();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    return {TransformPoint({rect_.x, rect_.y, 0}), TransformPoint({rect_.x, rect_.yMax(), 0}),
            TransformPoint({rect_.xMax(), rect_.yMax(), 0}), TransformPoint({rect_.xMax(), rect_.y, 0})};
}

void RectTransform::SetSize(Axis axis, float size) {
    const int index = axis == Axis::Horizontal ? 0 : 1;
    // The anchors already contribute their box. In a parent 400 wide, anchors at 0 and 1 and a
    // size of 300 give a `sizeDelta` of -100.
    sizeDelta_[index] = size - AnchorBox().size()[index];
    Update();
}

void RectTransform::PlaceFromEdge(RectEdge edge, float inset, float size) {
    if (edge < RectEdge::Left || edge > RectEdge::Bottom) {
        throw OutOfRangeError(fmt::format("{} is not an edge of a rectangle", static_cast<int32_t>(edge)));
    }
    const int axis = edge == RectEdge::Left || edge == RectEdge::Right ? 0 : 1;
    const bool far = edge == RectEdge::Right || edge == RectEdge::Top;
    anchorMin_[axis] = anchorMax_[axis] = far ? 1 : 0;
    sizeDelta_[axis] = size;
    // Positions the pivot, not the edge. For the right edge, an inset of 10, a size of 100 and a
    // pivot of 0.5 this is -10 - 50 = -60, so that the right side ends up at -10.
    anchoredPosition_[axis] = far ? -inset - size * (1 - pivot_[axis]) : inset + size * pivot_[axis];
    Update();
}

void RectTransform::StretchToParent() {
    anchorMin_ = Vector2::kZero;
    anchorMax_ = Vector2::kOne;
    SetOffsets({}, {});
}

// Solves backwards for `anchoredPosition`, so that the next `Resolve` arrives at the position that
// was set.
void RectTransform::OnPositionSet() { anchoredPosition_ = localPosition().xy() - AnchorPoint(AnchorBox()); }

void RectTransform::OnRelinked(Keep keep) {
    if (keep == Keep::World) {
        // Keeps the size under the new parent: 300 wide over a new anchor box of 200 gives a
        // `sizeDelta` of 100.
        const Vector2 box = AnchorBox().size();
        // Left alone where nothing stretches, so that it reads back exactly.
        if (box + sizeDelta_ != rect_.size()) sizeDelta_ = rect_.size() - box;
    }
    Resolve();
}

void RectTransform::OnSettled() { AnnounceChanges(); }

void RectTransform::OnAdopted() {
    // One that had not been moved starts on its anchors; any other stays where it was put.
    if (localPosition().xy() != Vector2::kZero) OnPositionSet();
    Update();
}

void RectTransform::Set(Vector2& field, Vector2 value) {
    if (std::exchange(field, value) != value) Update();
}

// The inverse of `offsetMin` and `offsetMax`. Offsets of 10 and -10 with a pivot of 0.5 give a
// `sizeDelta` of -20 and an `anchoredPosition` of 0.
void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
    sizeDelta_ = max - min;
    anchoredPosition_ = min + Scale(sizeDelta_, pivot_);
    Update();
}

Rect RectTransform::AnchorBox() const {
    const RectTransform* above = AsRect(parent());
    if (!above) return {};
    const Rect& outer = above->rect_;
    return {outer.min() + Scale(outer.size(), anchorMin_), Scale(outer.size(), anchorMax_ - anchorMin_)};
}

void RectTransform::Update() {
    Resolve();
    AnnounceChanges();
}

void RectTransform::Resolve() {
    const Rect box = AnchorBox();
    const Vector3 position(AnchorPoint(box) + anchoredPosition_, localPosition().z);
    if (position != localPosition()) StoreLocalPosition(position);

    const Vector2 size = box.size() + sizeDelta_;
    const Rect resolved(Vector2::kZero - Scale(size, pivot_), size);
    // Children depend on this rectangle and not on where it lies, so a mere move stops here.
    if (std::exchange(rect_, resolved) == resolved) return;
    changeIsUnannounced_ = true;
    for (const SceneObject* child : host().children()) {
        if (RectTransform* below = AsRect(child->transform())) below->Resolve();
    }
}

void RectTransform::AnnounceChanges() {
    // Handlers come back in here, so the list is a stack on which each call has a stretch of its own.
    static std::vector<UiBehaviour*> listeners;
    const auto collect = [](const auto& self, RectTransform& node) -> void {
        // Goes down through flagged nodes alone, which suffices because `Resolve` flags a parent
        // before its children. Clearing the flag here keeps a nested call from announcing the same
        // change again.
        if (!std::exchange(node.changeIsUnannounced_, false)) return;
        for (Component* component : node.host().components().subspan(1)) {
            if (auto* listener = dynamic_cast<UiBehaviour*>(component)) listeners.push_back(listener);
        }
        for (const SceneObject* child : node.host().children()) {
            if (RectTransform* below = AsRect(child->transform())) self(self, *below);
        }
    };

    const size_t first = listeners.size();
    collect(collect, *this);
    // Uses indices, since a nested call may make the vector reallocate, and a fixed end, since
    // entries beyond it belong to that call.
    for (size_t index = first, last = listeners.size(); index < last; ++index) {
        UiBehaviour* listener = listeners[index];
        // Asked just before the call, because an earlier handler may have disabled this one.
        if (listener->isActiveAndEnabled()) Log::Guard(listener, [&] { listener->OnRectChanged(); });
    }
    listeners.resize(first);
}

}  // namespace platform
