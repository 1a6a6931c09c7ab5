/*
 * Restarts, rescales and stops the parts of a pooled effect as one. A use begins in OnEnable,
 * which stops the particle systems and returns the scale to 1, so a scale set during the last use
 * does not carry over. Play then starts the parts, and its timed form ends by giving the object
 * back to SceneObjectPool. `timeScale` is the shared state: SetTimeScale stores it and pushes it
 * to the parts, and Play applies it again.
 */
#include "framework/entity/scene/fx_bullet_prefab.h"

#include <cmath>

#include "framework/foundation/runtime/scene_object_pool.h"
#include "framework/runtime/tasks/coroutine_task.h"

namespace keln {

void FxBulletPrefab_Dll::OnEnable() {
    for (const Ref<ParticleSystem>& system : _particles) {
        if (system) system->Stop();
    }
    SetTimeScale(1);
}

void FxBulletPrefab_Dll::SetTimeScale(float scale) {
    if (std::fabs(scale - timeScale) < 0.001f) return;
    timeScale = scale;
    for (const Ref<ParticleSystem>& system : _particles) {
        if (system) system->main.simulationSpeed = scale;
    }
    for (const Ref<Animator>& animator : _animators) {
        if (animator) animator->speed = scale;
    }
}

void FxBulletPrefab_Dll::Play() {
    for (const Ref<ParticleSystem>& system : _particles) {
        if (!system) continue;
        system->Stop();
        // SetTimeScale skips a scale it already holds, so the speed is written again here: if
        // `timeScale` was set to 2 directly, SetTimeScale(2) returns early and the restart is what
        // brings the system to 2.
        system->main.simulationSpeed = timeScale;
        system->Play(false);
    }
    for (const Ref<Animation>& player : _animations) {
        if (!player) continue;
        player->Stop();
        player->Play();
    }
    // Stop disables the animators, so a restart has to enable them again as well as set their
    // speed.
    for (const Ref<Animator>& animator : _animators) {
        if (!animator) continue;
        animator->speed = timeScale;
        animator->setEnabled(true);
    }
}

void FxBulletPrefab_Dll::Play(float duration) {
    Play();
    StartRoutine(BackToPoolAfter(duration));
}

Routine FxBulletPrefab_Dll::BackToPoolAfter(float duration) {
    co_await CoroutineTask::Delay(duration);
    SceneObjectPool::Back(sceneObject());
}

void FxBulletPrefab_Dll::Stop() {
    for (const Ref<ParticleSystem>& system : _particles) {
        if (system) system->Stop();
    }
    for (const Ref<Animation>& player : _animations) {
        if (player) player->Stop();
    }
    for (const Ref<Animator>& animator : _animators) {
        if (animator) animator->setEnabled(false);
    }
}

void FxBulletPrefab_Dll::SetActive(bool value) {
    if (value) {
        Play();
    } else {
        Stop();
    }
}

}  // namespace keln
