#pragma once

#include <array>
#include <vector>

#include "framework/foundation/vocabulary.h"
#include "platform/animation/particle_system.h"
#include "platform/canvas/maskable_graphic.h"

namespace keln {

/// Draws the live particles of the particle system on its object as quads of a canvas, and steps that system itself
/// by unscaled time, so that it moves on while the game is paused. The system's own renderer is switched off. When
/// the graphic's material or its texture changes under it, it sets itself up again. Without a particle system it
/// disables itself when it wakes. It never catches pointers. Abstract: scenes place a subclass. Main thread only.
class UIParticleSystem_Dll : public MaskableGraphic {
public:
    /// Steps in the late phase of the frame; else in the normal phase.
    bool fixedTime = true;
    /// The most particles that the system may hold, put on it at set-up.
    int32_t maxParticleCount = 15;
    /// Each v coordinate becomes 1 − v.
    bool uvStartAtBottom = true;

    Ref<Texture> mainTexture() const override;

protected:
    UIParticleSystem_Dll() = default;

    void OnWake() override;
    void FillMesh(VertexStream& stream) override;

private:
    friend struct UiEffectRegistration;

    void OnUpdate() override;
    void OnLateUpdate() override;

    bool SetUp();
    void Simulate();
    /// Forgets the system and sets up again when the material is no longer the one taken.
    void CheckMaterial();
    /// The texture rectangle of a particle: left, bottom, right, top.
    Vector4 FrameOf(const Particle& particle) const;

    static std::array<UiVertex, 4> s_quad;

    Ref<Transform> _transform;
    Ref<ParticleSystem> _system;
    std::vector<Particle> _particles;
    Vector4 _imageUV{0, 0, 1, 1};
    int32_t _textureSheetAnimationFrames = 0;
    Vector2 _textureSheetAnimationFrameSize;
    Ref<Material> _currentMaterial;
    Ref<Texture> _currentTexture;
};

}  // namespace keln
