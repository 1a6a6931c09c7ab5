// Paths and agent steps on a 128 m field of 8,192 triangles with buildings.

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "bench/support/allocation_report.h"
#include "native/tarnvek.h"
#include "tests/support/nav_mesh_builder.h"
#include "tests/support/tile_grid_builder.h"

namespace {

using namespace support;

// Built on the first call and then shared, so that the navigation mesh, the tile grid, the roofs
// and the random points all describe the same ground.
const GroundPlan& Town() {
    static const GroundPlan town = GroundPlan::Town(64, 2, 60, 1);
    return town;
}

// Serves both the mesh and the tile loader, which have the same signature. The bounds are required
// by the call but not used here; the caller must remove the returned scene with the matching
// function.
intptr_t Load(decltype(nav_init_scene) init, const std::vector<uint8_t>& file) {
    cpp_rect bounds;
    return init(file.data(), static_cast<int32_t>(file.size()), &bounds);
}

/// The links join the roofs of buildings, where no path goes: the same searches run with and without them.
void AddRoofLinks(NavMeshBuilder& mesh, int64_t count) {
    // The links have a generator of their own, so their number does not shift the path requests,
    // which are drawn from another seed.
    SeededRandom random(2);
    const std::vector<cpp_rect> buildings = Town().Buildings();
    const auto roof = [&] {
        const cpp_rect& building = buildings[random.Below(buildings.size())];
        // The margin of 0.1 keeps the ends of a link off the edge of the roof. The rectangle's y
        // and h run along z.
        const float x = random.Between(0.1f, building.w - 0.1f), z = random.Between(0.1f, building.h - 0.1f);
        return At(building.x + x, building.y + z);
    };
    // The id is an int16_t, so the count must not exceed 32,767 for the loop to end.
    for (int16_t id = 0; id < count; ++id) mesh.AddJump(id, {roof(), roof()});
}

// The mesh and tile searches differ in their success code, so it is passed in along with the
// function.
void RunPaths(benchmark::State& state, decltype(nav_find_path_buffer) find, intptr_t scene, int32_t success) {
    SeededRandom random(3);
    std::vector<cpp_pathfind_context> requests(1000);
    for (auto& request : requests) request = {Town().RandomOpenPoint(random), Town().RandomOpenPoint(random), 0.5f, 0};

    std::array<uint8_t, 4096> buffer;
    size_t found = 0;
    const auto runAll = [&] {
        // Starting again from zero makes the counter the share found in one run of the 1,000
        // requests, not a sum over all runs.
        found = 0;
        for (const auto& request : requests) {
            // Passed by address, so the full capacity of 4,096 is set again before each search.
            int32_t size = buffer.size();
            found += find(scene, request, buffer.data(), &size, nullptr, 0) == success;
        }
    };
    runAll();
    {
        // A run of all requests counts as 1,000 iterations, so the reported time is that of one
        // path.
        const AllocationReport allocations(state);
        while (state.KeepRunningBatch(requests.size())) runAll();
    }
    state.counters["found"] = static_cast<double>(found) / requests.size();
}

/// Budget: a mean of 75 microseconds, no allocation, and no more with the links than without.
void NavPath(benchmark::State& state) {
    NavMeshBuilder mesh(Town());
    AddRoofLinks(mesh, state.range(0));
    const intptr_t scene = Load(nav_init_scene, mesh.Build());
    RunPaths(state, nav_find_path_buffer, scene, NavError::OK);
    nav_remove_scene(scene);
}
BENCHMARK(NavPath)->ArgName("links")->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Uses the same town and the same seeded requests as the mesh search, so the times and found
// shares can be set side by side.
void TilePath(benchmark::State& state) {
    const intptr_t scene = Load(tile_init_scene, TileGridBuilder(Town()).Build());
    RunPaths(state, tile_find_path_buffer, scene, PathFoundResult::Success);
    tile_remove_scene(scene);
}
BENCHMARK(TilePath)->Unit(benchmark::kMicrosecond);

/// Budget: 0.9 ms for 500 agents with all four physics bits, and no allocation. Each agent heads straight for a random
/// point, and for a new one on arrival or after five seconds.
void AgentStep(benchmark::State& state) {
    constexpr int kStepsPerSecond = 30;
    const intptr_t scene = Load(nav_init_scene, NavMeshBuilder(Town(), kAllPhysics).Build());
    SeededRandom random(4);
    std::vector<cpp_agent> agents;
    std::vector<cpp_vector3> goals;
    for (int64_t id = 0; id < state.range(0); ++id) {
        agents.push_back(MakeAgent(id, Town().RandomOpenPoint(random)));
        goals.push_back(Town().RandomOpenPoint(random));
    }
    size_t frame = 0;
    const auto step = [&] {
        ++frame;
        for (size_t i = 0; i < agents.size(); ++i) {
            const bool arrived = SteerAgent(agents[i], goals[i]) < 1;
            // Adding the agent's index spreads the five-second changes over the frames: agent 0
            // changes at frame 150, agent 1 at frame 149. Without it all the agents would pick new
            // goals in one frame.
            if (arrived || (frame + i) % (5 * kStepsPerSecond) == 0) goals[i] = Town().RandomOpenPoint(random);
        }
        nav_update_agent(scene, {1.0f / kStepsPerSecond}, agents.data(), static_cast<int32_t>(agents.size()), nullptr,
                         0);
    };
    // One simulated second before timing, so that the agents are already on the move.
    for (int i = 0; i < kStepsPerSecond; ++i) step();
    {
        const AllocationReport allocations(state);
        for (auto _ : state) step();
    }
    nav_remove_scene(scene);
}
BENCHMARK(AgentStep)->ArgName("agents")->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void NavLoad(benchmark::State& state) {
    const std::vector<uint8_t> file = NavMeshBuilder(Town(), kAllPhysics).Build();
    // The time covers loading and removing the scene, but not building the file.
    for (auto _ : state) nav_remove_scene(Load(nav_init_scene, file));
}
BENCHMARK(NavLoad)->Unit(benchmark::kMillisecond);

}  // namespace
