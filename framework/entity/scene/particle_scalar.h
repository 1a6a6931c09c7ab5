#pragma once

#include "framework/foundation/vocabulary.h"
#include "platform/graphics/renderer.h"
#include "platform/scene/behaviour.h"

namespace keln {

/// Feeds the material of its object's renderer, before each camera draws it, with the object's position in that
/// camera's view space ("_Position") and its world scale ("_Scale"). Main thread only.
class ParticleScalar_Dll : public Behaviour, public IBeforeRender {
public:
    static PropertyId Position();
    static PropertyId Scale();

    void OnBeforeRender(Ref<Camera> camera) override;

    /// Taken when the component wakes.
    Ref<Renderer> _renderer;

protected:
    ParticleScalar_Dll() = default;
    void OnWake() override;
};

/// Marks terrain whose normals the content's tools fitted; it does nothing at run time.
class TerrainNormalFitter_Dll : public Behaviour {
protected:
    TerrainNormalFitter_Dll() = default;
};

}  // namespace keln
