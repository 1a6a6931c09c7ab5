/*
 * Uses the animation, particle, sound and video classes from a Lua script, to show that they are
 * reachable there under the same names and behave as they do in C++.
 */
#include "tests/platform/script/script_fixture.h"

namespace platform {
namespace {

class ScriptedAnimation : public ScriptFixture {};

TEST_F(ScriptedAnimation, ScriptsDriveClipsAnimatorsParticlesAndSound) {
    // The rise from 0 to 4 has flat tangents at both ends, so halfway it is at 2. The hash is the
    // signed number that C++ gives too. `particles[1]` is the first particle, as Lua counts from
    // 1.
    Check(R"(
        local platform = host.platform
        local hero = platform.SceneObject("Hero")
        local clip = platform.AnimationClip()
        clip:SetCurve("", "localPosition.y", platform.Curve({platform.Keyframe(0, 0, 0, 0), platform.Keyframe(1, 4, 0, 0)}))
        local animation = hero:AddComponent(platform.Animation)
        animation:AddClip(clip, "rise")
        assert(animation:Play("rise"))
        animation:GetState("rise").normalizedTime = 0.5
        animation:Sample()
        assert(hero.transform.localPosition.y == 2)

        assert(platform.Animator.StringToHash("123456789") == -873187034)
        local animator = hero:AddComponent(platform.Animator)
        assert(animator.parameterCount == 0 and not animator:IsInTransition(0))

        local sparks = hero:AddComponent(platform.ParticleSystem)
        sparks:Simulate(1)
        assert(sparks.particleCount == 10 and sparks.isPaused)
        assert(sparks.particles[1].remainingLifetime > 4)

        local source = hero:AddComponent(platform.AudioSource)
        assert(not source.isPlaying and source.volume == 1)
        local player = hero:AddComponent(platform.VideoPlayer)
        player.url = "https://example.invalid/intro.mp4"
        assert(not player.isPrepared and player.url == "https://example.invalid/intro.mp4")
    )");
}

}  // namespace
}  // namespace platform
