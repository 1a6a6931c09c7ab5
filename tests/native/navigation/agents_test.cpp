/*
 * Steps small crowds and bullets through the scene's update call and compares the results with
 * values worked out by hand. The call rewrites the caller's array in place, so the helpers either
 * pass that array on or step a copy. Separate tests cover avoidance, separation, the return to
 * passable ground and bullets, and the last one runs a whole crowd over many steps.
 */
#include <algorithm>
#include <numbers>

#include "tests/native/navigation/test_scene.h"
#include "tests/support/allocation_counter.h"

namespace navigation_test {
namespace {

using namespace PhysicMode;
using Agents = std::vector<cpp_agent>;

NavMeshBuilder OpenField() { return NavMeshBuilder(GroundPlan::Field(8, 8, 5), kAllPhysics); }

void Advance(intptr_t scene, Agents& agents, float delta) {
    EXPECT_EQ(nav_update_agent(scene, {delta}, agents.data(), agents.size(), nullptr, 0), OK);
}

// Takes the agents by value, so a test can step the same starting state several times.
Agents Stepped(intptr_t scene, Agents agents, float delta = 0.5f) {
    Advance(scene, agents, delta);
    return agents;
}

// Velocity and preference are equal, so a later difference comes from the step and not from the
// agent's own wish.
cpp_agent Heading(cpp_agent agent, cpp_vector3 velocity) {
    agent.velocity = agent.prefVelocity = velocity;
    return agent;
}

TEST(AgentStep, RefusesBadArraysBeforeChangingAnything) {
    const TestScene mesh(OpenField()), grid(TileGridBuilder(GroundPlan::Field(2, 2)));
    cpp_agent agent = MakeAgent(1, At(1, 1));
    EXPECT_EQ(nav_update_agent(mesh, {1}, &agent, -1, nullptr, 0), ERR_NULL_PTR);
    EXPECT_EQ(nav_update_agent(mesh, {1}, &agent, 1, nullptr, 1), ERR_NULL_PTR);
    EXPECT_EQ(tile_update_agent(grid, {1}, nullptr, 1, nullptr, 0), -1);
    EXPECT_EQ(tile_update_agent(grid, {1}, &agent, 1, nullptr, -1), -1);
    // A completed step overwrites mode, so the unchanged value shows that the refused calls did
    // not reach the agent.
    EXPECT_EQ(agent.mode, kAllPhysics);
    EXPECT_EQ(nav_update_agent(mesh, {1}, nullptr, 0, nullptr, 0), OK);
}

TEST(AgentStep, MovesAtMostAtTopSpeedAndOnlyWhenSceneAndAgentAvoid) {
    const TestScene scene(OpenField());
    const Agents agents{Heading(MakeAgent(1, At(9, 9), UseRvo), At(3, 4, 0)),
                        Heading(MakeAgent(2, At(30, 30), UseCollide), At(1, 0))};
    const Agents after = Stepped(scene, agents);
    // The wish has length 5 and is cut to the top speed of 2, height included: (3, 4, 0) * 2 / 5.
    // Half a second then moves the agent by (0.6, 0.8, 0).
    EXPECT_THAT(after[0].velocity, IsAt(1.2, 1.6, 0));
    EXPECT_THAT(after[0].pos, IsAt(9.6, 0.8, 9));
    EXPECT_THAT(after[1].pos, IsAt(30, 30));

    nav_set_pmode(scene, UseCollide);
    EXPECT_THAT(Stepped(scene, agents)[0].pos, IsAt(9, 9));
    // Without avoidance in the scene's mode the velocity is not even cut to the top speed.
    EXPECT_THAT(Stepped(scene, agents)[0].velocity, IsAt(3, 4, 0));
}

TEST(AgentStep, SharesAvoidanceBySpeedUnlessTheOtherDoesNotAvoid) {
    const TestScene scene(OpenField());
    // The gap of 3 may close at 1.5 a second within the horizon of 2 seconds; at present it closes at 1.
    cpp_agent walker = Heading(MakeAgent(1, At(9, 9)), At(0.75f, 0));
    walker.prefVelocity = At(2, 0);
    const auto speedToward = [&](int64_t id, int16_t mode) {
        return Stepped(scene, {walker, Heading(MakeAgent(id, At(13, 9), mode), At(-0.25f, 0))})[0].velocity;
    };
    // The closing speed may grow by 0.5. The walker takes its share of the two speeds, 0.75 /
    // (0.75 + 0.25), and reaches 1.125. Beside an agent that does not avoid it takes the whole
    // 0.5.
    EXPECT_THAT(speedToward(2, UseRvo), IsAt(0.75 + 0.5 * 0.75, 0));
    EXPECT_THAT(speedToward(2, 0), IsAt(0.75 + 0.5, 0));
    // An agent with the walker's own id is not avoided, so the preferred speed of 2 is reached.
    EXPECT_THAT(speedToward(1, UseRvo), IsAt(2, 0)) << "the same id";
}

TEST(AgentStep, SlowsBeforeAnObstacleWhateverBoundsTheFileClaims) {
    // The claimed bounds include infinite, undefined and inverted ones; the result must not depend
    // on them.
    for (const float far : {40.0f, 5000.0f, 3e38f, INFINITY, NAN, -1.0f}) {
        NavMeshBuilder mesh = OpenField();
        mesh.AddObstacle({At(20, 5), At(20, 15), At(25, 15)});
        // These span 60,000 units, so an index with room for every small cell they cross would
        // break the memory limit below.
        for (int i = 0; i < 500; ++i) mesh.AddObstacle({At(-3e4f, -2e4f), At(3e4f, 4e4f)});
        mesh.bounds = {At(-far, -far), At(far, far)};
        const TestScene scene(mesh);
        cpp_agent blind = Heading(MakeAgent(2, At(19, 13), UseRvo), At(1.8f, 0));
        // With a horizon of 0 the second agent ignores the wall and keeps its speed.
        blind.timeHorizonObst = 0;

        const AllocationCounter allocations;
        const Agents after = Stepped(scene, {Heading(MakeAgent(1, At(19, 7), UseRvo), At(1.8f, 0.5f)), blind});
        // Only the part of the velocity towards the wall at x = 20 shrinks, from 1.8 to 1; the 0.5
        // along it stays.
        EXPECT_THAT(after[0].velocity, IsAt(1, 0.5)) << far;
        EXPECT_THAT(after[1].velocity, IsAt(1.8, 0)) << far;
        EXPECT_LT(allocations.bytes(), 8u << 20) << far;
    }
}

TEST(AgentStep, SeparatesOverlapsByWeightWithTheHeavierMovingMore) {
    const TestScene scene(OpenField());
    const auto separate = [&](int64_t id, cpp_vector3 pos, float weight, int16_t mode) {
        Agents agents{MakeAgent(1, At(9, 9), UseCollide), MakeAgent(id, pos, mode)};
        agents[1].weight = weight;
        Advance(scene, agents, 1);
        return std::array{agents[0].pos, agents[1].pos};
    };
    // Centres 0.6 apart overlap by 0.4. Equal weights move 0.2 each; with weights 1 and 3 the
    // agents move 0.1 and 0.3, each by its own share of the sum.
    EXPECT_THAT(separate(2, At(9.6f, 9), 1, UseCollide), ElementsAre(IsAt(8.8, 9), IsAt(9.8, 9)));
    EXPECT_THAT(separate(2, At(9.6f, 9), 3, UseCollide), ElementsAre(IsAt(8.9, 9), IsAt(9.9, 9)));
    EXPECT_THAT(separate(1, At(9.6f, 9), 1, UseCollide), ElementsAre(IsAt(9, 9), IsAt(9.6, 9)));
    EXPECT_THAT(separate(2, At(9.6f, 9), 1, 0), ElementsAre(IsAt(9, 9), IsAt(9.6, 9)));
    // Agents on the same spot have no direction to part in, so the diagonal is used: each moves
    // 0.5, which is the root of 0.125 along x and z.
    const double half = std::sqrt(0.125);
    EXPECT_THAT(separate(2, At(9, 9), 1, UseCollide), ElementsAre(IsAt(9 - half, 9 - half), IsAt(9 + half, 9 + half)));
}

TEST(AgentStep, PushesBackOntoPassableGroundBeyondASmallTolerance) {
    NavMeshBuilder mesh(GroundPlan{{".3"}, 8});
    mesh.heightMap = {1, 1, 2, 2, {255}};
    const TestScene scene(mesh);
    const auto clamp = [&](cpp_vector3 pos, int16_t mode) {
        const cpp_agent agent = Stepped(scene, {MakeAgent(1, pos, mode)})[0];
        // The step uses mode and timeHorizon for its answer as well, so the values passed in are
        // lost. Mode comes back as 1 when the agent was pushed back and 0 otherwise.
        return std::tuple(agent.pos, agent.triangle, agent.mode, agent.timeHorizon);
    };
    using testing::FieldsAre;
    EXPECT_THAT(clamp(At(6, 5, 3), UseGeometry), FieldsAre(IsAt(6, 5, 3), 1, 0, 0));
    // The passable cell ends at x = 8. Being 0.15 past it is tolerated, while 0.25 puts the agent
    // 0.001 inside the edge.
    EXPECT_THAT(clamp(At(8.15f, 3), UseGeometry), FieldsAre(IsAt(8.15, 3), 1, 0, 0));
    EXPECT_THAT(clamp(At(8.25f, 5, 3), UseGeometry), FieldsAre(IsAt(7.999, 3), 1, 1, 3));
    EXPECT_THAT(clamp(At(-4, 5), UseGeometry), FieldsAre(IsAt(0.001, 5), 0, 1, 0));
    // Gravity alone sets the height but looks up no triangle, which stays -1.
    EXPECT_THAT(clamp(At(6, 5, 3), UseGravity), FieldsAre(IsAt(6, 0, 3), -1, 0, 0));
    EXPECT_THAT(clamp(At(1, 5, 1.5f), UseGravity | UseGeometry), FieldsAre(IsAt(1, 2, 1.5), 0, 0, 0));
}

TEST(AgentStep, StopsOnlyBulletsThatEnterBlockedGroundFromALowerLayer) {
    const TestScene scene(NavMeshBuilder(GroundPlan{{"0.23"}, 4}));
    // A triangle of -1 is looked up from the end position. Each of the two positions that lies in
    // the bullet's triangle then gets the ground's height, 0 here, and the other keeps its 2.
    const auto fly = [&](float fromX, float toX, uint8_t useCollide = 1, int32_t triangle = -1) {
        cpp_bullet bullet{1, triangle, 1, useCollide, 1, At(fromX, 2, 0.5f), At(toX, 2, 0.5f)};
        EXPECT_EQ(nav_update_agent(scene, {1}, nullptr, 0, &bullet, 1), OK);
        return std::tuple(bullet.stopped, bullet.triangle, bullet.prevPosition.y, bullet.position.y);
    };
    using testing::FieldsAre;
    EXPECT_THAT(fly(7, 9), FieldsAre(1, 5, 2, 0));
    EXPECT_THAT(fly(7, 9, 0), FieldsAre(0, 5, 2, 0));
    EXPECT_THAT(fly(9, 10), FieldsAre(0, 5, 0, 0)) << "inside already";
    EXPECT_THAT(fly(13, 11), FieldsAre(0, 5, 2, 0)) << "from higher ground";
    EXPECT_THAT(fly(5, 3), FieldsAre(0, 1, 2, 0)) << "blocked but level";
    EXPECT_THAT(fly(15, 17), FieldsAre(0, -1, 2, 2)) << "off the mesh";
    // Triangle 3 holds the start at x = 7 but not the end at x = 9, so just the previous height
    // changes and the blocked cell goes unnoticed.
    EXPECT_THAT(fly(7, 9, 1, 3), FieldsAre(0, 3, 0, 2)) << "a given triangle is not checked";
    EXPECT_THAT(fly(7, 9, 1, 99), FieldsAre(0, 99, 2, 2));
}

TEST(AgentStep, AgentsCrossingACircleArriveWithoutOverlappingOrAllocating) {
    constexpr int kCount = 16;
    const TestScene scene(OpenField());
    SeededRandom random(1);
    Agents agents;
    std::vector<cpp_vector3> goals;
    for (int i = 0; i < kCount; ++i) {
        // Perfect symmetry would leave nobody a reason to go first.
        const float angle = (i + random.Between(-0.1f, 0.1f)) * 2 * std::numbers::pi_v<float> / kCount;
        const float x = 12 * std::cos(angle), z = 12 * std::sin(angle);
        agents.push_back(MakeAgent(i, At(20 + x, 20 + z)));
        goals.push_back(At(20 - x, 20 - z));
    }
    // One step before the counting starts, so that buffers which grow on first use do not count
    // against the 800 steps.
    Advance(scene, agents, 0.05f);

    const AllocationCounter allocations;
    float closest = INFINITY;
    for (int step = 0; step < 800; ++step) {
        for (int i = 0; i < kCount; ++i) SteerAgent(agents[i], goals[i]);
        Advance(scene, agents, 0.05f);
        for (int i = 0; i < kCount; ++i) {
            for (int j = 0; j < i; ++j) {
                closest =
                    std::min(closest, std::hypot(agents[i].pos.x - agents[j].pos.x, agents[i].pos.z - agents[j].pos.z));
            }
        }
    }
    EXPECT_EQ(allocations.count(), 0u);
    // The agents are 1 across, so 0.98 allows an overlap of 2 percent at the closest moment of the
    // run.
    EXPECT_GT(closest, 0.98f);
    for (int i = 0; i < kCount; ++i) EXPECT_LT(SteerAgent(agents[i], goals[i]), 0.05f) << i;
}

}  // namespace
}  // namespace navigation_test
