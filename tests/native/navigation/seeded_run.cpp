#include "tests/native/navigation/seeded_run.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "native/tarnvek.h"
#include "tests/support/nav_mesh_builder.h"
#include "tests/support/seeded_random.h"
#include "tests/support/tile_grid_builder.h"

namespace navigation_test {
namespace {

using namespace support;

void Check(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error("the seeded run failed: " + what);
}

/// A loaded scene, removed with the call that fits its kind.
class Scene {
public:
    Scene(const std::vector<uint8_t>& file, decltype(nav_init_scene) init, decltype(nav_remove_scene) remove)
        : handle_(init(file.data(), static_cast<int32_t>(file.size()), nullptr)), remove_(remove) {
        Check(handle_ != 0, "a scene did not load");
    }
    Scene(const Scene&) = delete;
    ~Scene() { remove_(handle_); }

    operator intptr_t() const { return handle_; }

private:
    intptr_t handle_;
    decltype(nav_remove_scene)* remove_;
};

template <typename T>
std::span<const uint8_t> BytesOf(const std::vector<T>& values) {
    return {reinterpret_cast<const uint8_t*>(values.data()), values.size() * sizeof(T)};
}

}  // namespace

void SeededRun(const SeededRecord& record) {
    const GroundPlan town = GroundPlan::Town(24, 1.7f, 12, 5);
    {
        const Scene mesh(NavMeshBuilder(town).Build(), nav_init_scene, nav_remove_scene);
        const Scene grid(TileGridBuilder(town).Build(), tile_init_scene, tile_remove_scene);
        SeededRandom random(1);
        for (int i = 0; i < 200; ++i) {
            const cpp_pathfind_context request{town.RandomOpenPoint(random), town.RandomOpenPoint(random), 0.5f, 0};
            const std::string number = std::to_string(i);

            std::vector<uint8_t> path(4096);
            auto size = static_cast<int32_t>(path.size());
            Check(nav_find_path_buffer(mesh, request, path.data(), &size, nullptr, 0) == NavError::OK,
                  "mesh path " + number);
            path.resize(std::max(size, 0));
            record("mesh path " + number, path);

            std::vector<cpp_vector3> points(256);
            size = static_cast<int32_t>(points.size() * sizeof(cpp_vector3));
            Check(tile_find_path_buffer(grid, request, reinterpret_cast<uint8_t*>(points.data()), &size, nullptr, 0) ==
                      PathFoundResult::Success,
                  "grid path " + number);
            points.resize(size);
            record("grid path " + number, BytesOf(points));
        }
    }

    const Scene scene(NavMeshBuilder(town, kAllPhysics).Build(), nav_init_scene, nav_remove_scene);
    SeededRandom random(1);
    std::vector<cpp_agent> agents;
    for (int id = 0; id < 150; ++id) agents.push_back(MakeAgent(id, town.RandomOpenPoint(random)));
    for (int step = 0; step < 40; ++step) {
        for (cpp_agent& agent : agents) SteerAgent(agent, At(20, 20));
        Check(nav_update_agent(scene, {0.25f}, agents.data(), static_cast<int32_t>(agents.size()), nullptr, 0) ==
                  NavError::OK,
              "agents step " + std::to_string(step));
        std::vector<cpp_vector3> state;
        for (const cpp_agent& agent : agents) state.insert(state.end(), {agent.pos, agent.velocity});
        record("agents step " + std::to_string(step), BytesOf(state));
    }
}

}  // namespace navigation_test
