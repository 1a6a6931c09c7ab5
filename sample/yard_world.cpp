/*
 * Moves a crowd of walkers over a nav mesh, one Step at a time. A Step lets the entities and the
 * behaviour tree choose goals first, then Steer turns each mover's path into a wanted velocity,
 * and the native crowd update moves the agents by those wishes. Goals become paths in SendTo,
 * which asks the nav mesh for corners and bends them away from walls. Entry i of movers and entry
 * i of agents are the same walker, so the two lists must keep one order and one length.
 */
#include "sample/yard_world.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "sample/yard_layout.h"
#include "tests/support/path_buffer.h"

using namespace platform;

namespace yard {

World* current = nullptr;

namespace {

float Flat(cpp_vector3 a, cpp_vector3 b) { return std::hypot(b.x - a.x, b.z - a.z); }

}  // namespace

// Entities go first, then the tree's work data goes back to the tree that takes it, and the nav
// scene last; a scene of 0 means that none was made.
World::~World() {
    for (Mover& mover : movers) {
        if (mover.entity) mover.entity->Dispose();
    }
    if (tree && input.data) tree->BackWorkData(input.data);
    if (scene) nav_remove_scene(scene);
}

// Negative values are refused before the cast, which would cut -0.5 to 0 and read it as the first
// square. A position counts for the square it falls in: (3.7, 2.2) reads column 3 of row 2, a
// wall.
bool World::IsOpen(float x, float z) {
    if (x < 0 || z < 0) return false;
    const auto col = static_cast<size_t>(x), row = static_cast<size_t>(z);
    return row < kPlan.size() && col < kPlan[row].size() && kPlan[row][col] == '.';
}

bool World::SendTo(Mover& mover, cpp_vector3 goal) {
    // The agent's index comes from the mover's address, so the mover must be an element of movers
    // and not a copy.
    cpp_agent& agent = agents[static_cast<size_t>(&mover - movers.data())];
    cpp_pathfind_context context{{agent.pos.x, agent.pos.y, agent.pos.z, agent.triangle}, goal, kRadius, 0};
    // Goes in as the buffer's capacity and comes back as the length of the path to decode.
    int32_t size = static_cast<int32_t>(buffer.size());
    if (nav_find_path_buffer(scene, context, buffer.data(), &size, nullptr, 0) != NavError::OK || size <= 0) {
        return false;
    }
    // The yard has no jump links: one walk.
    std::vector<cpp_vector3> corners;
    for (const support::DecodedPart& part : support::DecodePath({buffer.data(), static_cast<size_t>(size)})) {
        corners.insert(corners.end(), part.points.begin(), part.points.end());
    }
    if (corners.empty()) return false;
    // A first corner within 5 cm of the agent is where it already stands. Should that leave
    // nothing, the goal itself becomes the path, because Steer and the lines below need at least
    // one corner.
    if (Flat(corners.front(), agent.pos) < 0.05f) corners.erase(corners.begin());
    if (corners.empty()) corners.push_back(goal);
    // The last corner is left out: it is the goal and must stay where it was asked for.
    for (size_t corner = 0; corner + 1 < corners.size(); ++corner) KeepClear(corners[corner]);
    mover.path = std::move(corners);
    mover.next = 0;
    mover.goal = mover.path.back();
    mover.moving = true;
    mover.bestLeft = Flat(agent.pos, mover.goal);
    mover.lastProgress = clock;
    return true;
}

void World::KeepClear(cpp_vector3& corner) {
    const float cx = std::round(corner.x), cz = std::round(corner.z);
    if (std::abs(corner.x - cx) > 0.05f || std::abs(corner.z - cz) > 0.05f) return;
    float ax = 0, az = 0;
    // Each wall square among the four around the grid point pushes the corner the opposite way.
    // One wall at (-0.5, -0.5) gives the push (0.5, 0.5), so the corner moves 0.55 m diagonally,
    // about 0.39 m on each axis. Walls that cancel out give length 0 and leave it in place.
    for (const auto& [dx, dz] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}}) {
        if (!IsOpen(cx + dx, cz + dz)) ax -= dx, az -= dz;
    }
    const float length = std::hypot(ax, az);
    if (length < 0.01f) return;
    const float x = cx + ax / length * kClearance, z = cz + az / length * kClearance;
    if (IsOpen(x, z)) corner.x = x, corner.z = z;
}

cpp_vector3 World::RandomOpenPoint() {
    std::uniform_int_distribution<size_t> row(0, kPlan.size() - 1), col(0, kPlan[0].size() - 1);
    for (;;) {
        const size_t r = row(random), c = col(random);
        if (kPlan[r][c] == '.') return {static_cast<float>(c) + 0.5f, 0, static_cast<float>(r) + 0.5f, -1};
    }
}

std::string World::Wander(Mover& mover) {
    const cpp_vector3 from = agents[static_cast<size_t>(&mover - movers.data())].pos;
    for (int attempt = 0; attempt < 12; ++attempt) {
        const cpp_vector3 goal = RandomOpenPoint();
        // The distance is tested first, so goals nearer than 6 m cost no path search.
        if (Flat(from, goal) < 6 || !SendTo(mover, goal)) continue;
        return fmt::format("{} walks to ({:.1f}, {:.1f}) by {} corners", mover.name, mover.goal.x, mover.goal.z,
                           mover.path.size());
    }
    mover.moving = false;
    return mover.name + " finds nowhere to go";
}

void World::Steer(Mover& mover, cpp_agent& agent) {
    agent.mode = kPhysics;
    agent.timeHorizon = 1.5f;
    // Set before the early returns, so that a walker with nothing to do asks to stand still.
    agent.prefVelocity = {0, 0, 0, -1};
    if (!mover.moving) return;
    while (mover.next + 1 < mover.path.size() && Flat(agent.pos, mover.path[mover.next]) < kCornerReach) {
        ++mover.next;
    }
    const float left = Flat(agent.pos, mover.goal);
    if (mover.next + 1 == mover.path.size() && left < kGoalReach) {
        mover.moving = false;
        return;
    }
    // Progress counts in steps of 0.2 m, so jostling on the spot does not restart the stuck timer.
    // A successful new SendTo restarts it.
    if (left < mover.bestLeft - 0.2f) {
        mover.bestLeft = left;
        mover.lastProgress = clock;
    } else if (clock - mover.lastProgress > kStuckAfter && !SendTo(mover, mover.goal)) {
        mover.moving = false;
        return;
    }
    const cpp_vector3 corner = mover.path[mover.next];
    const float dx = corner.x - agent.pos.x, dz = corner.z - agent.pos.z;
    const float distance = std::max(std::hypot(dx, dz), 0.001f);
    // On the last leg the speed is at most twice the distance left: with a maxSpeed of 2 the
    // walker slows from 1 m out and arrives at about 0.6.
    const float speed = mover.next + 1 == mover.path.size() ? std::min(agent.maxSpeed, left * 2) : agent.maxSpeed;
    agent.prefVelocity = {dx / distance * speed, 0, dz / distance * speed, -1};
}

void World::Step(float delta) {
    clock += delta;
    for (Mover& mover : movers) {
        // The mover may be gone by the end of its own tick; hold the entity.
        if (const std::shared_ptr<YardEntity> entity = mover.entity) entity->Tick(clock);
    }
    if (tree) {
        input.clock = clock;
        tree->Update(input, output);
    }
    for (size_t i = 0; i < movers.size(); ++i) Steer(movers[i], agents[i]);
    if (delta > 0)
        nav_update_agent(scene, cpp_rvo{delta}, agents.data(), static_cast<int32_t>(agents.size()), nullptr, 0);
    for (size_t i = 0; i < movers.size(); ++i) {
        const cpp_vector3 v = agents[i].velocity;
        // Below 5 cm/s the direction is mostly noise, so the old facing stays.
        if (std::hypot(v.x, v.z) > 0.05f) movers[i].facing = std::atan2(v.z, v.x);
    }
}

Mover* World::Find(const std::shared_ptr<keln::IEntity>& entity) {
    for (Mover& mover : movers) {
        // The cast gives null for an entity of another kind; testing mover.entity first keeps that
        // null from matching a mover without one.
        if (mover.entity && mover.entity.get() == dynamic_cast<YardEntity*>(entity.get())) return &mover;
    }
    return nullptr;
}

void TreePost::OnStart(TreeIn& input, TreeOut&) {
    Mover& mover = input.world->movers[input.mover];
    const bool found = input.world->SendTo(mover, {x, 0, z, -1});
    Log::Info(fmt::format("yard: the tree \"{}\" walks {} to the post at ({:.1f}, {:.1f}){}", kTree, mover.name, x, z,
                          found ? "" : ", which has no way there"));
    SetStatus(input, found ? keln::CompStatus::RUNING : keln::CompStatus::FAILURE);
}

keln::BehaviorStatus TreePost::OnUpdate(TreeIn& input, TreeOut&) {
    // Tested before `moving`, since a failed SendTo leaves the mover's earlier walk, and with it
    // that flag, as it was.
    if (GetStatus(input) == keln::CompStatus::FAILURE) return keln::BehaviorStatus::Failure;
    if (input.world->movers[input.mover].moving) return keln::BehaviorStatus::Running;
    SetStatus(input, keln::CompStatus::COMPLETE);
    return keln::BehaviorStatus::Success;
}

}  // namespace yard
