#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/support/allocation_report.h"
#include "framework/entity/register_types.h"
#include "framework/entity/scene/flex_skeleton.h"
#include "platform/scene/scene.h"
#include "tests/support/driven_frames.h"

namespace keln {
namespace {

class Skeleton final : public FlexSkeleton_Dll {};
class Collider final : public FlexCollideBone_Dll {};

constexpr int kChains = 100;
constexpr int kBones = 10;

/// 100 chains of 10 bones under one moving character, sharing two spheres and two capsules.
struct Hair {
    Hair() {
        support::StartDrivenPlatform();
        RegisterEntityTypes();
        Scene::Load("bench");
        character = SceneObject::Create("hero")->transform();
        for (int i = 0; i < 4; ++i) {
            const Ref<Collider> collider = SceneObject::Create("collider", character)->AddComponent<Collider>();
            collider->transform()->setLocalPosition({i - 1.5f, -4, 0.5f});
            collider->radius = 0.6f;
            collider->height = i % 2 == 0 ? 0 : 3;
            colliders.push_back(collider);
        }
        for (int c = 0; c < kChains; ++c) {
            Ref<Transform> parent = character;
            FlexBone chain;
            chain.character = character;
            chain.gravity = {0, -0.01f, 0};
            chain.radius = 0.05f;
            for (int b = 0; b < kBones; ++b) {
                const Ref<Transform> bone = SceneObject::Create("bone", parent)->transform();
                bone->setLocalPosition(b == 0 ? Vector3(0.02f * c - 1, 0, 0) : Vector3(0, -0.5f, 0));
                if (b == 0) chain.root = bone;
                parent = bone;
            }
            chains.push_back(chain);
        }
        const Ref<SceneObject> holder = SceneObject::Create("skeleton", character);
        holder->SetActive(false);
        skeleton = holder->AddComponent<Skeleton>();
        skeleton->colliders = colliders;
        skeleton->boneList = chains;
        holder->SetActive(true);
        support::RunFrames(2);
    }

    /// What the skeleton does for its chains in one frame: the rest pose back, then the simulation.
    void Frame(float seconds, int frame) {
        character->setPosition({std::sin(frame * 0.05f), 0, std::cos(frame * 0.05f)});
        for (FlexBone& chain : skeleton->boneList) chain.RestoreBones();
        for (FlexBone& chain : skeleton->boneList) chain.Simulate(seconds);
    }

    Ref<Transform> character;
    std::vector<Ref<FlexCollideCore>> colliders;
    std::vector<FlexBone> chains;
    Ref<Skeleton> skeleton;
};

/// The budget's case: one frame at 60 frames a second, one step each.
void SpringBonesFrame(benchmark::State& state) {
    Hair hair;
    int frame = 0;
    const support::AllocationReport report(state);
    for (auto _ : state) hair.Frame(1.0f / 60, ++frame);
}
BENCHMARK(SpringBonesFrame)->Unit(benchmark::kMicrosecond);

/// A long frame: three steps, the most there can be.
void SpringBonesLongFrame(benchmark::State& state) {
    Hair hair;
    int frame = 0;
    const support::AllocationReport report(state);
    for (auto _ : state) hair.Frame(0.1f, ++frame);
}
BENCHMARK(SpringBonesLongFrame)->Unit(benchmark::kMicrosecond);

/// The baseline: the same 1,000 bones put back to their rest pose and moved once, with no simulation.
void MoveBonesOnly(benchmark::State& state) {
    Hair hair;
    int frame = 0;
    const support::AllocationReport report(state);
    for (auto _ : state) {
        ++frame;
        hair.character->setPosition({std::sin(frame * 0.05f), 0, std::cos(frame * 0.05f)});
        for (FlexBone& chain : hair.skeleton->boneList) {
            chain.RestoreBones();
            for (FlexBone::Particle& p : chain._particles) {
                if (p.transform) p.transform->setPosition(p.transform->position());
            }
        }
    }
}
BENCHMARK(MoveBonesOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace keln
