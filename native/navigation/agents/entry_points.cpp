// The agent step on a nav mesh: avoid and move, separate, clamp to the ground; then the bullets.

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "native/navigation/agents/agent_tree.h"
#include "native/navigation/agents/avoidance.h"
#include "native/navigation/agents/moving_agent.h"
#include "native/navigation/agents/obstacle_grid.h"
#include "native/navigation/mesh/nav_mesh_data.h"
#include "native/navigation/scenes/scene_table.h"
#include "native/tarnvek.h"

using namespace tarnvek;
using namespace tarnvek::Nav;
using namespace PhysicMode;

namespace {

// The tree lives on with the mesh, but its agents are from the last call, so it is cleared before
// anything is inserted. The new ones must come fresh from Reset: a node other than -1 would make
// Insert unlink them from lists that no longer hold them.
AgentTree& FillTree(NavMeshData& mesh, std::span<MovingAgent> agents) {
    if (!mesh.agentTree) mesh.agentTree = std::make_shared<AgentTree>(mesh.min, mesh.max);
    mesh.agentTree->Clear();
    for (MovingAgent& agent : agents) mesh.agentTree->Insert(agent);
    return *mesh.agentTree;
}

/// Later agents see the new velocities of earlier ones, but everybody sees the old positions.
void AvoidAndMove(NavMeshData& mesh, std::span<MovingAgent> agents, const AgentTree& tree, double delta) {
    // Kept per thread, so that their storage carries over from one step to the next.
    thread_local Avoidance avoidance;
    thread_local std::vector<MovingAgent*> avoidNear;
    if (!mesh.obstacleGrid) mesh.obstacleGrid = std::make_shared<ObstacleGrid>(mesh);
    avoidance.Reserve(mesh.obstacleGrid->sides().size() + agents.size());
    avoidNear.reserve(agents.size());

    for (MovingAgent& agent : agents) {
        if (!agent.Has(UseRvo)) continue;
        tree.Query(agent.pos, agent.data.neighborDistance, avoidNear);
        agent.velocity = avoidance.Avoid(agent, avoidNear, *mesh.obstacleGrid, delta);
    }
    // A loop of its own, because moving an agent inside the first one would show its new position
    // to the agents after it.
    for (MovingAgent& agent : agents) {
        if (agent.Has(UseRvo)) agent.pos = agent.pos + agent.velocity * delta;
    }
}

/// Moves two agents out of each other, each in proportion to its own weight. False when they do not overlap.
bool Separate(MovingAgent& first, MovingAgent& second) {
    NVec apart = Flat(second.pos - first.pos);
    // Two agents in the same spot have no direction to part in, so a fixed diagonal stands in for
    // it, and its length of about 0.14 counts as their distance.
    if (apart.Sqr() < 1e-6) apart = {0.1, 0, 0.1};
    const float reach = first.data.radius + second.data.radius;
    const double overlap = reach - apart.Length();
    if (!(overlap > 0)) return false;

    // The heavier agent moves further. With an overlap of 0.4 and weights 1 and 3, the first moves
    // by 0.1 and the second by 0.3. Equal weights, two zeros included, take half each.
    const double firstWeight = first.data.weight, secondWeight = second.data.weight;
    const bool even = std::abs(firstWeight - secondWeight) < 1e-6;
    const double total = std::max(firstWeight + secondWeight, 1e-6);
    const NVec push = apart.Unit() * overlap;
    const auto shift = [](NVec& pos, const NVec& by) { pos = {pos.x + by.x, pos.y, pos.z + by.z}; };
    shift(first.pos, -push * (even ? 0.5 : firstWeight / total));
    shift(second.pos, push * (even ? 0.5 : secondWeight / total));
    return true;
}

// Works through the agents in order, so each sees the shifts made before its turn. A pair can come
// up twice, once from each side, but the second time does nothing if they no longer overlap.
// `collideNear` is a copy of what the query found, so refiling agents in the tree does not disturb
// the loop over it.
void Collide(std::span<MovingAgent> agents, AgentTree& tree) {
    thread_local std::vector<MovingAgent*> collideNear;
    collideNear.reserve(agents.size());
    for (MovingAgent& agent : agents) {
        if (!agent.Has(UseCollide)) continue;
        tree.Query(agent.pos, 2 * std::max<double>(agent.data.radius, 0.1), collideNear);
        for (MovingAgent* other : collideNear) {
            // The query also finds the agent itself; comparing ids drops it.
            if (other->data.id == agent.data.id || !other->Has(UseCollide) || !Separate(agent, *other)) continue;
            tree.Insert(agent);
            tree.Insert(*other);
        }
    }
}

/// Brings an agent back to `ground` from over `blocked` (null off the mesh), unless it has strayed only a little.
void PushBack(MovingAgent& agent, const NavTri& ground, const NavTri* blocked) {
    // The square of 0.2, the distance that an agent may stray without being moved.
    constexpr double kSqrTolerance = 0.04;
    constexpr double kInset = 0.001;
    const NVec edge = ground.Nearest(agent.pos, false);
    const NVec inward = Flat(edge - agent.pos);
    if (!(inward.Sqr() > kSqrTolerance)) return;
    // Goes slightly past the edge, so that the agent ends up inside the triangle and not on its
    // border.
    agent.pos = edge + inward.Unit() * kInset;
    agent.collided = 1;
    // From a blocked triangle on layer 3 back to ground on layer 1 gives 2.
    agent.layer = static_cast<int16_t>(blocked ? blocked->layer - ground.layer : 0);
}

// First finds passable ground and pulls the agent back to it, then sets its height, which depends
// on the position that the first part leaves. Each part has its own mode bit.
void Geometry(MovingAgent& agent, const NavMeshData& mesh) {
    const NavTri* ground = nullptr;
    if (agent.Has(UseGeometry)) {
        const NavTri* under = mesh.On(agent.pos, agent.data.triangle);
        ground = IsPassable(under) ? under : mesh.Nearest(agent.pos);
        // With no passable ground to be found, the agent keeps its position and height, even under
        // gravity.
        if (!ground) return;
        if (ground != under) PushBack(agent, *ground, under);
        agent.data.triangle = ground->id;
    }
    if (!agent.Has(UseGravity)) return;
    // The height map takes precedence; the triangle's surface serves where the map has no height.
    if (const auto height = mesh.heightMap.Height(agent.pos)) {
        agent.pos.y = *height;
        return;
    }
    // Still null when the agent does not use geometry. The triangle found here gives the height
    // but is not stored in the agent.
    if (!ground) ground = mesh.On(agent.pos, agent.data.triangle);
    if (ground) agent.pos = ground->Surface(agent.pos);
}

/// Whether a bullet that came from `previous` has met `tri` as a wall that rises above it.
bool HitsWall(const NavMeshData& mesh, const NavTri& tri, const NVec& previous) {
    // A bullet that was already over this triangle has not just run into it.
    if (tri.Passable() || tri.Contains(previous)) return false;
    const NavTri* origin = mesh.On(previous, tri.id);
    // From layer 0 a triangle on layer 2 is a wall; from layer 2 or higher the bullet passes over
    // it. A start off the mesh hits nothing.
    return origin && origin->layer < tri.layer;
}

void StepBullet(cpp_bullet& bullet, const NavMeshData& mesh) {
    const NVec previous = NVec::From(bullet.prevPosition), position = NVec::From(bullet.position);
    // -1 means that the triangle is not known yet and must be looked up from the position.
    const NavTri* tri = bullet.triangle != -1 ? mesh.At(bullet.triangle) : mesh.On(position);
    bullet.stopped = tri && bullet.useCollide == 1 && HitsWall(mesh, *tri, previous);
    if (!tri) return;
    bullet.triangle = tri->id;
    // Comes after the wall test, which needs the previous position as it was passed in. This one
    // is put on the surface even without gravity.
    bullet.prevPosition = tri->Surface(previous).Export();
    if (bullet.useGravity == 1) bullet.position = tri->Surface(position).Export();
}

}  // namespace

int32_t nav_update_agent(intptr_t scene, cpp_rvo context, cpp_agent* agents, int32_t count, cpp_bullet* bullets,
                         int32_t bulletCount) {
    const auto mesh = Get<NavMeshData>(scene);
    // Checked before anything changes. A negative count fails here too, while a count of 0 may
    // come with a null pointer.
    if (!mesh || !IsArray(agents, count) || !IsArray(bullets, bulletCount)) return NavError::ERR_NULL_PTR;

    const std::span<MovingAgent> moving = Pooled(agents, count);
    AgentTree& tree = FillTree(*mesh, moving);
    // Avoidance and collision need both the mesh's mode bit and the agent's own; Geometry looks at
    // the agent's alone.
    if (mesh->pmode & UseRvo) AvoidAndMove(*mesh, moving, tree, context.delta);
    if (mesh->pmode & UseCollide) Collide(moving, tree);
    // Runs for every agent, since WriteBack is what brings the results of all phases into the
    // caller's records.
    for (int32_t i = 0; i < count; ++i) {
        Geometry(moving[i], *mesh);
        moving[i].WriteBack(agents[i]);
    }
    for (cpp_bullet& bullet : std::span(bullets, bulletCount)) StepBullet(bullet, *mesh);
    return NavError::OK;
}
