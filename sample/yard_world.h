#pragma once

// The yard's world: its walkers, their agents in the nav mesh's crowd, and the warden's behaviour tree. The view of
// sample/yard.h owns one while the yard is open; main thread only.

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/entity/complex/complex_entity.h"
#include "framework/entity/machine/asset_machine.h"
#include "framework/entity/tree/behavior_composition.h"
#include "framework/entity/tree/behavior_decorators.h"
#include "framework/entity/tree/behavior_root.h"
#include "native/tarnvek.h"
#include "platform/math/color.h"
#include "platform/text/text.h"

namespace yard {

constexpr int16_t kPhysics =
    PhysicMode::UseGravity | PhysicMode::UseGeometry | PhysicMode::UseCollide | PhysicMode::UseRvo;
constexpr float kRadius = 0.38f;
/// How far a path keeps from the corners of walls.
constexpr float kClearance = 0.55f;
/// How close to a corner counts as there, and to the goal as arrived.
constexpr float kCornerReach = 0.35f, kGoalReach = 0.3f;
/// A walker that has come no closer for this long looks for its way again.
constexpr double kStuckAfter = 2.5;

struct World;
class YardEntity;

/// One walker: its agent in the crowd, its path, and what drives it (a machine-run entity, or the warden's tree).
struct Mover {
    std::string name;
    platform::Color color;
    std::vector<cpp_vector3> path;
    size_t next = 0;
    bool moving = false;
    cpp_vector3 goal{};
    float facing = 0;
    float bestLeft = 0;
    double lastProgress = 0;
    std::shared_ptr<YardEntity> entity;
    std::string state;
    /// Where a click sent it, until its "sent" state picks it up.
    bool ordered = false;
    cpp_vector3 order{};
    platform::Ref<platform::Text> label;
};

class YardEntity final : public keln::ComplexEntity {
public:
    void Initialize() override {}
};

struct TreeIn final : keln::IBehaviorInput {
    double now() const override { return clock; }
    keln::TimeScale GetTimeScale() const override { return keln::TimeScale::one; }
    keln::BtWorkData* workData() const override { return data.get(); }
    keln::ProcessMode mode() const override { return keln::ProcessMode::Normal; }

    World* world = nullptr;
    size_t mover = 0;
    double clock = 0;
    std::shared_ptr<keln::BtWorkData> data;
};
struct TreeOut final : keln::IBehaviorOutput {};

using TreeNode = keln::BehaviorTree<TreeIn, TreeOut>;
class TreeRoot final : public keln::BehaviorTree_Root<TreeIn, TreeOut> {};
class TreeSequence final : public keln::BehaviorTree_Sequence<TreeIn, TreeOut> {};
class TreeGuard final : public keln::BehaviorDeco_UntilFailure<TreeIn, TreeOut> {};

/// Walks its mover to (x, z) and succeeds there.
class TreePost final : public TreeNode {
public:
    float x = 0, z = 0;
    void OnStart(TreeIn& input, TreeOut& output) override;
    keln::BehaviorStatus OnUpdate(TreeIn& input, TreeOut& output) override;
};

/// Succeeds after `seconds`.
class TreePause final : public TreeNode {
public:
    struct Context final : keln::BTContext {
        double until = 0;

    protected:
        void Clean() override { until = 0; }
    };
    float seconds = 0;
    void OnStart(TreeIn& input, TreeOut&) override {
        GetContext<Context>(input).until = input.now() + seconds;
        GetContext<Context>(input).setStatus(keln::CompStatus::RUNING);
    }
    keln::BehaviorStatus OnUpdate(TreeIn& input, TreeOut&) override {
        if (input.now() < GetContext<Context>(input).until) return keln::BehaviorStatus::Running;
        GetContext<Context>(input).setStatus(keln::CompStatus::COMPLETE);
        return keln::BehaviorStatus::Success;
    }
};

struct World {
    intptr_t scene = 0;
    cpp_rect bounds{};
    std::vector<Mover> movers;
    std::vector<cpp_agent> agents;
    std::shared_ptr<TreeRoot> tree;
    TreeIn input;
    TreeOut output;
    std::mt19937 random{20261229};
    std::vector<uint8_t> buffer = std::vector<uint8_t>(32 * 1024);
    double clock = 0;
    bool ready = false;
    std::string failure;
    // Kept while the yard is open: the controllers share ownership of their templates anyway.
    std::shared_ptr<keln::Asset_Machine> machine;
    ~World();

    static bool IsOpen(float x, float z);
    /// A path from where the mover stands; false when there is none.
    bool SendTo(Mover& mover, cpp_vector3 goal);

    /// A path turns at the corners of walls: moves such a corner away from the walls that meet there, so that a
    /// walker passes them with its body clear.
    static void KeepClear(cpp_vector3& corner);
    cpp_vector3 RandomOpenPoint();

    /// A walk of at least a few metres to somewhere open, for a walker that chooses its own way.
    std::string Wander(Mover& mover);
    void Steer(Mover& mover, cpp_agent& agent);
    void Step(float delta);
    Mover* Find(const std::shared_ptr<keln::IEntity>& entity);
};

/// The open yard, for the walkers' Lua action; one at a time.
extern World* current;

}  // namespace yard
