/*
 * Passes where an object stands, as seen by the camera about to draw, and how large it is to the
 * object's material. OnWake finds the renderer once, and without a renderer, camera or material
 * the hook does nothing. The property ids are built on first use and then reused.
 */
#include "framework/entity/scene/particle_scalar.h"

#include "platform/graphics/material.h"

namespace keln {

PropertyId ParticleScalar_Dll::Position() {
    static const PropertyId id("_Position");
    return id;
}

PropertyId ParticleScalar_Dll::Scale() {
    static const PropertyId id("_Scale");
    return id;
}

void ParticleScalar_Dll::OnWake() { _renderer = GetComponent<Renderer>(); }

void ParticleScalar_Dll::OnBeforeRender(Ref<Camera> camera) {
    if (!_renderer || !camera) return;
    const Ref<Material> material = _renderer->material();
    if (!material) return;
    // Worked out anew for each camera, since one world position gives a different view position in
    // each; an object exactly at the camera gives (0, 0, 0).
    const Vector3 view = camera->worldToCameraMatrix().MultiplyPoint3x4(transform()->position());
    const Vector3 scale = transform()->lossyScale();
    material->SetVector(Position(), {view.x, view.y, view.z, 0});
    material->SetVector(Scale(), {scale.x, scale.y, scale.z, 0});
}

}  // namespace keln
