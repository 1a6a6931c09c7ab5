#pragma once

#include <string_view>
#include <vector>

#include "platform/math/matrix.h"
#include "platform/scene/component.h"

namespace platform {

/// What stays the same when an object changes its parent.
enum class Keep { World, Local };

/// The placement of a scene object and its place in the hierarchy. Every object has exactly one; destroying it destroys
/// the object. World values are worked out when first read after a change. Main thread only.
class Transform : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 position);
    Quaternion localRotation() const { return localRotation_; }
    /// Made a unit quaternion if it is not one.
    void setLocalRotation(Quaternion rotation);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 degrees) { setLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 scale);

    Vector3 position() const { return localToWorldMatrix().column(3).xyz(); }
    void setPosition(Vector3 position);
    Quaternion rotation() const { return world().rotation; }
    void setRotation(Quaternion rotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::Euler(degrees)); }
    /// The scale along its own axes. It cannot show the skew that an unevenly scaled parent gives a rotated child.
    Vector3 lossyScale() const;
    /// An axis that an ancestor scales to nothing is left as it is.
    void SetLossyScale(Vector3 scale);

    Vector3 right() const { return rotation() * Vector3::kRight; }
    Vector3 up() const { return rotation() * Vector3::kUp; }
    Vector3 forward() const { return rotation() * Vector3::kForward; }

    const Matrix4x4& localToWorldMatrix() const { return world().matrix; }
    /// Differs from an earlier reading when this or an ancestor has been moved, turned, scaled or reparented since.
    uint32_t worldRevision() const { return world().revision; }
    /// The same as a flag, for one observer who clears it. Set at first.
    bool hasChanged() const { return seenRevision_ != worldRevision(); }
    void setHasChanged(bool changed) { seenRevision_ = changed ? 0 : worldRevision(); }
    /// An axis of scale 0 maps to 0, here and in the inverse transformations below.
    Matrix4x4 worldToLocalMatrix() const;

    /// A point takes scale, rotation and position; a vector the first two; a direction the rotation alone.
    Vector3 TransformPoint(Vector3 point) const { return localToWorldMatrix().MultiplyPoint3x4(point); }
    Vector3 TransformVector(Vector3 vector) const { return localToWorldMatrix().MultiplyVector(vector); }
    Vector3 TransformDirection(Vector3 direction) const { return rotation() * direction; }
    Vector3 InverseTransformPoint(Vector3 point) const { return InverseTransformVector(point - position()); }
    Vector3 InverseTransformVector(Vector3 vector) const;
    Vector3 InverseTransformDirection(Vector3 direction) const { return Inverse(rotation()) * direction; }

    Ref<Transform> parent() const;
    Ref<Transform> root() const;
    /// Makes this the last child of `parent`, in that one's scene. With none it becomes a root of its present scene.
    /// Throws when `parent` is this or lies below it.
    void SetParent(Ref<Transform> parent, Keep keep = Keep::World);
    /// True for itself too.
    bool IsChildOf(Ref<Transform> ancestor) const;

    int32_t childCount() const;
    /// Throws when there is no such child.
    Ref<Transform> GetChild(int32_t index) const;
    /// A copy, safe to walk while the hierarchy changes.
    std::vector<Ref<Transform>> children() const;
    /// The first descendant, active or not, at a path of names such as "bar/fill". An empty path names this.
    Ref<Transform> Find(std::string_view path) const;

    /// Among its parent's children, or its scene's roots.
    int32_t siblingIndex() const;
    /// An index outside the range means the nearer end.
    void setSiblingIndex(int32_t index);

protected:
    void Dismantle() override;

    // For a subclass that derives its position from something else.

    /// `setLocalPosition` without `OnPositionSet`.
    void StoreLocalPosition(Vector3 position);
    virtual void OnPositionSet() {}
    /// Hangs under another parent now; with `Keep::World` it has been put back where it was. Must notify nobody.
    virtual void OnRelinked(Keep) {}
    /// The change of parent is complete, and behaviours may be notified.
    virtual void OnSettled() {}
    /// Has taken the place of the plain transform, and its values.
    virtual void OnAdopted() {}

private:
    friend class SceneObject;

    struct World {
        Matrix4x4 matrix;
        Quaternion rotation;
        uint32_t revision = 0;
    };

    const World& world() const {
        if (worldIsStale_) RefreshWorld();
        return world_;
    }
    void RefreshWorld() const;
    void InvalidateWorld();
    Transform* parentOrNull() const;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::kOne;
    mutable World world_;
    uint32_t seenRevision_ = 0;
    /// When set, it is set on every descendant too.
    mutable bool worldIsStale_ = true;
};

}  // namespace platform
