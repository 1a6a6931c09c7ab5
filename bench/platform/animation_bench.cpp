/*
 * Times whole engine frames with animated objects, played either by an Animation or by an
 * Animator, and single steps of a particle system. Both kinds of player use one shared clip, and
 * the Animator reaches it through a controller of two states. Each benchmark runs its objects in
 * before timing and destroys them afterwards, because the engine's scene outlives a benchmark.
 */
#include "bench/support/allocation_report.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/animation/particle_system.h"
#include "platform/register_types.h"
#include "platform/scene/engine.h"
#include "platform/scene/transform.h"

namespace platform {
namespace {

/// Moves an object and a child along all three axes, over a second.
Ref<AnimationClip> Sway() {
    const Ref<AnimationClip> clip = Create<AnimationClip>();
    clip->setName("sway");
    clip->wrapMode = AnimationWrapMode::Loop;
    for (const char* member : {"localPosition.x", "localPosition.y", "localEulerAngles.z"}) {
        // The empty path means the animated object itself. Its curves rise from 0 to 1 while those
        // of the child fall from 1 to 0.
        clip->SetCurve("", member, Curve::Linear(0, 0, 1, 1));
        clip->SetCurve("Child", member, Curve::Linear(0, 1, 1, 0));
    }
    return clip;
}

// The player type decides at compile time which component is added. An Animation uses only the
// clip and an Animator only the controller, though both are passed.
template <class Player>
Ref<SceneObject> Dancer(const Ref<AnimationClip>& clip, const Ref<AnimatorController>& controller) {
    const Ref<SceneObject> object = SceneObject::Create("Dancer");
    SceneObject::Create("Child", object->transform());
    // Inactive while the component is added, so that it already has its clip or controller when it
    // is activated.
    object->SetActive(false);
    if constexpr (std::same_as<Player, Animation>) {
        object->AddComponent<Animation>()->clip = clip;
    } else {
        object->AddComponent<Animator>()->runtimeAnimatorController = controller;
    }
    object->SetActive(true);
    return object;
}

/// Two states that blend into each other all the time, each one second long.
Ref<AnimatorController> Swaying(const Ref<AnimationClip>& clip) {
    const Ref<AnimatorController> controller = Create<AnimatorController>();
    AnimatorLayer layer;
    for (const char* name : {"A", "B"}) {
        AnimatorState state;
        state.name = name;
        state.clip = clip;
        layer.states.push_back(state);
    }
    // One transition each way closes the circle, so the blending never comes to rest in a state.
    for (const auto& [from, to] : {std::pair("A", "B"), std::pair("B", "A")}) {
        AnimatorTransition transition;
        transition.from = from;
        transition.to = to;
        // A state is left halfway through its second and the blend takes the other half. By then
        // the next state has itself played for half a second and is due to leave, so one blend
        // follows another.
        transition.duration = 0.5f;
        transition.hasExitTime = true;
        transition.exitTime = 0.5f;
        layer.transitions.push_back(transition);
    }
    controller->layers = {layer};
    return controller;
}

/// Frames of 100 animated objects; an empty frame is the baseline.
template <class Player>
void AnimatedFrame(benchmark::State& state) {
    RegisterTypes();
    const Ref<AnimationClip> clip = Sway();
    const Ref<AnimatorController> controller = Swaying(clip);
    std::vector<Ref<SceneObject>> dancers;
    for (int64_t i = 0; i < state.range(0); ++i) dancers.push_back(Dancer<Player>(clip, controller));
    // A hundred frames outside the report, so that one-time work and first allocations are not
    // counted.
    for (int warm = 0; warm < 100; ++warm) Engine::RunFrame();
    {
        const support::AllocationReport report(state);
        for (auto _ : state) Engine::RunFrame();
    }
    // Dancers left behind would be animated in the frames of the next benchmark and add to its
    // time.
    for (const Ref<SceneObject>& dancer : dancers) DestroyImmediate(dancer);
}
BENCHMARK(AnimatedFrame<Animation>)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(AnimatedFrame<Animator>)->Arg(100)->Unit(benchmark::kMicrosecond);

/// One step of a system that keeps its particles at the cap.
void ParticleStep(benchmark::State& state) {
    RegisterTypes();
    const Ref<SceneObject> object = SceneObject::Create("Sparks");
    object->SetActive(false);
    const Ref<ParticleSystem> system = object->AddComponent<ParticleSystem>();
    // The cap and the rate per second are the same number. With 1,000, the six seconds simulated
    // below offer 6,000 particles for 1,000 places.
    system->main.maxParticles = static_cast<int32_t>(state.range(0));
    system->emission.rateOverTime = MinMaxCurve::Of(static_cast<float>(state.range(0)));
    system->main.gravityModifier = 1;
    object->SetActive(true);
    system->Simulate(6);
    {
        const support::AllocationReport report(state);
        // A sixtieth of a second per step, as in a frame at 60 Hz.
        for (auto _ : state) system->Simulate(1.0f / 60, false, false);
    }
    state.counters["particles"] = system->particleCount();
    DestroyImmediate(object);
}
BENCHMARK(ParticleStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
