#pragma once

#include "framework/entity/scene/asset_behavior_core.h"
#include "framework/foundation/vocabulary.h"

namespace keln {

/// Shows one pooled instance of a template at a local position, rotation and scale under its container: how effects
/// hang on the bones of a character. A new template hands the old instance back first. Main thread only.
class FbxBone_Dll : public AssetBehaviorCore {
public:
    Ref<SceneObject> prefab() const { return _prefab; }
    /// Another template rebuilds the instance at the next redraw.
    void setPrefab(Ref<SceneObject> value);
    Vector3 position() const { return _position; }
    /// A change of less than 1e-10 in squared distance is ignored, here and in the two below.
    void setPosition(Vector3 value);
    /// Euler angles in degrees.
    Vector3 rotate() const { return _rotate; }
    void setRotate(Vector3 value);
    Vector3 scale() const { return _scale; }
    void setScale(Vector3 value);
    /// `GUID::GetHashCode` of the object's name when the component woke.
    int32_t nameHash() const { return _nameHash; }
    /// The instance shown, or none.
    Ref<Transform> instance() const { return _instance; }

    void ClearChildren() override;

    Ref<SceneObject> _prefab;
    Vector3 _position;
    Vector3 _rotate;
    Vector3 _scale = Vector3::kOne;

protected:
    FbxBone_Dll() = default;

    void OnWake() override;
    void Draw() override;

private:
    friend struct SceneRegistration;

    void SetPlacement(Vector3& field, Vector3 value);
    void Rebuild();
    void Place();

    Ref<Transform> _instance;
    int32_t _nameHash = 0;
};

}  // namespace keln
