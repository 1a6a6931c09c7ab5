/*
 * Takes one instance of a template from the scene pool, hangs it under the component's container
 * and keeps it at a local placement. The setters store values and raise flags: Style for a new
 * template, Size for a new placement. A redraw then calls `Draw`, which rebuilds the instance,
 * places it, or does both.
 */
#include "framework/entity/scene/fbx_bone.h"

#include "framework/entity/scene/fx_bullet_prefab.h"
#include "framework/foundation/math/guid.h"
#include "framework/foundation/runtime/scene_object_pool.h"
#include "framework/foundation/runtime/scene_object_utils.h"

namespace keln {

void FbxBone_Dll::setPrefab(Ref<SceneObject> value) {
    if (value == _prefab) return;
    _prefab = value;
    Invalidate(InvalidateType::Style);
}

void FbxBone_Dll::setPosition(Vector3 value) { SetPlacement(_position, value); }
void FbxBone_Dll::setRotate(Vector3 value) { SetPlacement(_rotate, value); }
void FbxBone_Dll::setScale(Vector3 value) { SetPlacement(_scale, value); }

// The change is measured from the stored value, so slow drift still gets through: of steps of 4e-6
// each, the third, 1.2e-5 away, is taken.
void FbxBone_Dll::SetPlacement(Vector3& field, Vector3 value) {
    if ((value - field).sqrMagnitude() < 1e-10f) return;
    field = value;
    Invalidate(InvalidateType::Size);
}

void FbxBone_Dll::ClearChildren() {
    AssetBehaviorCore::ClearChildren();
    _instance = nullptr;
}

void FbxBone_Dll::OnWake() { _nameHash = GUID::GetHashCode(sceneObject()->name()); }

void FbxBone_Dll::Draw() {
    if (IsInvalidate(InvalidateType::Style)) {
        Rebuild();
        // A fresh instance has not been placed yet, so a rebuild also asks for `Place`.
        _invalidCache.Add(InvalidateType::Size);
    }
    if (IsInvalidate(InvalidateType::Size)) Place();
}

void FbxBone_Dll::Rebuild() {
    // Comes before both early returns, so that `_instance` is none when there is nothing new to
    // show.
    ClearChildren();
    if (!_prefab) return;
    const Ref<SceneObject> shown = SceneObjectPool::Get(_prefab, LifeMode::SceneLife);
    if (!shown) return;
    _instance = shown->transform();
    _instance->SetParent(container(), Keep::Local);
    shown->SetActive(true);
    if (const Ref<FxBulletPrefab_Dll> effect = shown->GetComponent<FxBulletPrefab_Dll>()) effect->Play();
    SceneObjectUtils::SetLayerRecusive(_instance, sceneObject()->layer);
}

void FbxBone_Dll::Place() {
    if (!_instance) return;
    _instance->setLocalPosition(_position);
    _instance->setLocalRotation(Quaternion::Euler(_rotate));
    _instance->setLocalScale(_scale);
}

}  // namespace keln
