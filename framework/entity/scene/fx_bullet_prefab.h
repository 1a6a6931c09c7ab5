#pragma once

#include <vector>

#include "framework/foundation/vocabulary.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/animation/particle_system.h"
#include "platform/scene/behaviour.h"

namespace keln {

/// An effect made of particle systems, legacy animation players and animators that restart together and share one time
/// scale. Missing entries are skipped. Main thread only.
class FxBulletPrefab_Dll : public Behaviour {
public:
    std::vector<Ref<Animation>> _animations;
    std::vector<Ref<ParticleSystem>> _particles;
    std::vector<Ref<Animator>> _animators;
    float timeScale = 1;

    /// Restarts everything at `timeScale`.
    void Play();
    /// `Play`, then hands the object back to its template pool after `duration` seconds of unscaled time.
    void Play(float duration);
    void Stop();
    /// Scales the particle systems and the animators; a change of less than 0.001 is ignored.
    void SetTimeScale(float scale);
    /// `Play` or `Stop`.
    void SetActive(bool value);

protected:
    FxBulletPrefab_Dll() = default;
    void OnEnable() override;

private:
    Routine BackToPoolAfter(float duration);
};

}  // namespace keln
