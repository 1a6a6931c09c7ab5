/*
 * Stores position, rotation and scale relative to the parent, and derives the world values from
 * them when needed. Setters write local values and mark the transform and its descendants stale;
 * RefreshWorld later combines them with the parent's world. World setters convert their argument
 * into the parent's space first. SetParent joins this with the scene tree: it relinks, restores
 * the world values if asked, and only then lets behaviours hear of it.
 */
#include "platform/scene/transform.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/core/error.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {

// An axis of zero scale yields 0 instead of infinity or NaN: (4, 6, 1) by a scale of (2, 0, 1)
// gives (2, 0, 1).
Vector3 Unscale(Vector3 vector, Vector3 scale) {
    for (int axis = 0; axis < 3; ++axis) vector[axis] = scale[axis] != 0 ? vector[axis] / scale[axis] : 0;
    return vector;
}

}  // namespace

void Transform::setLocalPosition(Vector3 position) {
    StoreLocalPosition(position);
    OnPositionSet();
}

// Leaves out the OnPositionSet call that setLocalPosition makes.
void Transform::StoreLocalPosition(Vector3 position) {
    localPosition_ = position;
    InvalidateWorld();
}

void Transform::setLocalRotation(Quaternion rotation) {
    // One that is unit to within rounding is left alone, so that it reads back exactly.
    localRotation_ = std::abs(Dot(rotation, rotation) - 1) <= 1e-6f ? rotation : Normalized(rotation);
    InvalidateWorld();
}

void Transform::setLocalScale(Vector3 scale) {
    localScale_ = scale;
    InvalidateWorld();
}

void Transform::setPosition(Vector3 position) {
    const Transform* above = parentOrNull();
    setLocalPosition(above ? above->InverseTransformPoint(position) : position);
}

void Transform::setRotation(Quaternion rotation) {
    const Transform* above = parentOrNull();
    // Undoes in advance the product of outer and local rotation that RefreshWorld forms.
    setLocalRotation(above ? Inverse(above->rotation()) * rotation : rotation);
}

Vector3 Transform::lossyScale() const {
    if (!parentOrNull()) return localScale_;
    const Matrix4x4& matrix = localToWorldMatrix();
    // Each matrix column is measured along the rotated axis, which keeps the sign of a mirrored
    // axis. Skew from unevenly scaled, rotated ancestors cannot be expressed and is dropped.
    return {Dot(matrix.column(0).xyz(), right()), Dot(matrix.column(1).xyz(), up()),
            Dot(matrix.column(2).xyz(), forward())};
}

void Transform::SetLossyScale(Vector3 scale) {
    Vector3 local = localScale_;
    // With a local scale of one, the lossy scale is what the ancestors contribute. If that is 2
    // and 6 is wanted, the local scale becomes 3; where it is 0, the axis keeps its old local
    // value.
    setLocalScale(Vector3::kOne);
    const Vector3 inherited = lossyScale();
    for (int axis = 0; axis < 3; ++axis) {
        if (inherited[axis] != 0) local[axis] = scale[axis] / inherited[axis];
    }
    setLocalScale(local);
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    // Built from the transformed axes and origin instead of inverting the matrix, so that a zero
    // scale gives zeros.
    return {Vector4(InverseTransformVector(Vector3::kRight)), Vector4(InverseTransformVector(Vector3::kUp)),
            Vector4(InverseTransformVector(Vector3::kForward)), Vector4(InverseTransformPoint({}), 1)};
}

Vector3 Transform::InverseTransformVector(Vector3 vector) const {
    // The recursion undoes the outermost ancestor first and this transform last, the reverse of
    // how the world matrix is composed.
    if (const Transform* above = parentOrNull()) vector = above->InverseTransformVector(vector);
    return Unscale(Inverse(localRotation_) * vector, localScale_);
}

void Transform::RefreshWorld() const {
    // When the counter wraps round to 0 it becomes 1, so a refreshed world never has revision 0.
    const uint32_t revision = std::max(world_.revision + 1, 1u);
    world_ = {Matrix4x4::TRS(localPosition_, localRotation_, localScale_), localRotation_, revision};
    if (const Transform* above = parentOrNull()) {
        const World& outer = above->world();
        world_ = {outer.matrix * world_.matrix, outer.rotation * localRotation_, revision};
    }
    worldIsStale_ = false;
}

void Transform::InvalidateWorld() {
    // Stopping here relies on a rule: everything below a stale transform is stale already. It
    // holds because a refresh reads the parent's world first, and Link invalidates what it moves.
    if (std::exchange(worldIsStale_, true)) return;
    for (SceneObject* child : host().children_) child->transform_->InvalidateWorld();
}

Transform* Transform::parentOrNull() const { return host().parent_ ? host().parent_->transform_ : nullptr; }

Ref<Transform> Transform::parent() const { return parentOrNull(); }

Ref<Transform> Transform::root() const { return host().root().transform_; }

void Transform::SetParent(Ref<Transform> parent, Keep keep) {
    if (parent.get() == parentOrNull() || !sceneObject()) return;
    // IsChildOf counts the transform itself, so this also refuses to make it its own parent.
    if (parent && parent->IsChildOf(this)) {
        throw InvalidOperationError(fmt::format("Cannot put {} under {}, which is part of it", name(), parent->name()));
    }

    SceneObject* newParent = parent ? &parent->host() : nullptr;
    // Found before Link, because it depends on the root of the old tree.
    Scene* newScene = parent ? nullptr : host().SceneOnDetaching();
    if (keep == Keep::World) {
        // Copied, since relinking makes the cached world stale and the setters below change it.
        const World before = world();
        const Vector3 scaleBefore = lossyScale();
        host().Link(newParent, newScene);
        setPosition(before.matrix.column(3).xyz());
        setRotation(before.rotation);
        // Comes after the rotation, because the inherited scale is measured along the rotated
        // axes.
        SetLossyScale(scaleBefore);
    } else {
        host().Link(newParent, newScene);
    }
    OnRelinked(keep);
    host().RefreshActivity();
    OnSettled();
    // Comes last, so that behaviours hear of the new parent once activity is settled, and only
    // those still running.
    host().AnnounceNewParent();
}

bool Transform::IsChildOf(Ref<Transform> ancestor) const {
    for (const Transform* node = this; node; node = node->parentOrNull()) {
        if (node == ancestor.get()) return true;
    }
    return false;
}

int32_t Transform::childCount() const { return static_cast<int32_t>(host().children_.size()); }

Ref<Transform> Transform::GetChild(int32_t index) const {
    if (index < 0 || index >= childCount()) {
        throw OutOfRangeError(fmt::format("{} has no child {}: it has {}", name(), index, childCount()));
    }
    return host().children_[index]->transform_;
}

std::vector<Ref<Transform>> Transform::children() const {
    std::vector<Ref<Transform>> found;
    found.reserve(host().children_.size());
    for (const SceneObject* child : host().children_) found.emplace_back(child->transform_);
    return found;
}

Ref<Transform> Transform::Find(std::string_view path) const {
    if (path.empty()) return transform();
    const std::string_view first = path.substr(0, path.find('/'));
    // For "Arm/Hand" this leaves "Hand". For "Hand" alone the start is capped at the end of the
    // path, so the rest is empty and the child itself is the result.
    const std::string_view rest = path.substr(std::min(first.size() + 1, path.size()));
    for (const SceneObject* child : host().children_) {
        if (child->name() != first) continue;
        // If the rest is not found here, the search goes on with the next sibling of the same
        // name.
        if (const Ref<Transform> found = child->transform_->Find(rest)) return found;
    }
    return nullptr;
}

int32_t Transform::siblingIndex() const {
    const std::vector<SceneObject*>* siblings = host().siblings();
    return siblings ? static_cast<int32_t>(std::ranges::find(*siblings, &host()) - siblings->begin()) : 0;
}

void Transform::setSiblingIndex(int32_t index) {
    std::vector<SceneObject*>* siblings = host().siblings();
    if (!siblings) return;
    siblings->erase(siblings->begin() + siblingIndex());
    // The range is that of the list after removal: of four siblings three remain, so index 9
    // becomes 3, the last place.
    siblings->insert(siblings->begin() + std::clamp(index, 0, static_cast<int32_t>(siblings->size())), &host());
    host().NoteTreeChange();
}

// An object is never without a transform, so destroying the transform destroys the whole object.
void Transform::Dismantle() { DestroyImmediate(sceneObject()); }

}  // namespace platform
