/*
 * Loads one generated town as a nav mesh and as a tile grid and records what the library computes
 * on both: first 200 paths each, then a crowd of agents and bullets. Fixed seeds and a fixed order
 * of draws make the run repeatable, so adding, dropping or moving a draw changes the records that
 * follow. Results go out as raw bytes, which shows even a difference in the last bit. Any failed
 * call ends the run with an exception.
 */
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
    // When Check throws here the destructor does not run, so a handle of 0 is never passed to the
    // remove call.
    Scene(const std::vector<uint8_t>& file, decltype(nav_init_scene) init, decltype(nav_remove_scene) remove)
        : handle_(init(file.data(), static_cast<int32_t>(file.size()), nullptr)), remove_(remove) {
        Check(handle_ != 0, "a scene did not load");
    }
    // A copy would remove the same handle a second time.
    Scene(const Scene&) = delete;
    ~Scene() { remove_(handle_); }

    operator intptr_t() const { return handle_; }

private:
    intptr_t handle_;
    decltype(nav_remove_scene)* remove_;
};

// A view and not a copy: the receiver may use the bytes only until the vector changes or goes
// away.
template <typename T>
std::span<const uint8_t> BytesOf(const std::vector<T>& values) {
    return {reinterpret_cast<const uint8_t*>(values.data()), values.size() * sizeof(T)};
}

/// 150 agents head for one corner while 30 bullets fly across the town, for 40 steps of a quarter second.
void StepCrowd(const std::string& kind, intptr_t scene, decltype(nav_update_agent) step, const GroundPlan& town,
               const SeededRecord& record) {
    // Seeded anew for each call, so the mesh and the grid start with the same agents and bullets.
    SeededRandom random(1);
    std::vector<cpp_agent> agents;
    for (int id = 0; id < 150; ++id) agents.push_back(MakeAgent(id, town.RandomOpenPoint(random)));
    std::vector<cpp_bullet> bullets;
    for (int id = 0; id < 30; ++id) {
        const cpp_vector3 from = town.RandomOpenPoint(random);
        bullets.push_back({id, -1, 1, 1, 0, from, from});
    }
    for (int number = 0; number < 40; ++number) {
        const std::string name = kind + " crowd step " + std::to_string(number);
        for (cpp_agent& agent : agents) SteerAgent(agent, At(20, 20));
        for (cpp_bullet& bullet : bullets) {
            // Each step starts the bullet without a known triangle and moves it on from where the
            // last step left it.
            bullet.triangle = -1;
            bullet.prevPosition = bullet.position;
            bullet.position.x += 0.6f;
            bullet.position.z += 0.35f;
        }
        Check(step(scene, {0.25f}, agents.data(), static_cast<int32_t>(agents.size()), bullets.data(),
                   static_cast<int32_t>(bullets.size())) == 0,
              name);
        std::vector<cpp_vector3> state;
        for (const cpp_agent& agent : agents) state.insert(state.end(), {agent.pos, agent.velocity});
        for (const cpp_bullet& bullet : bullets) {
            state.push_back(bullet.position);
            // Packs two results into the tag: triangle 5 gives 11 when stopped and 10 when not,
            // and triangle -1 gives -1 or -2.
            state.push_back({0, 0, 0, bullet.triangle * 2 + bullet.stopped});
        }
        record(name, BytesOf(state));
    }
}

}  // namespace

void SeededRun(const SeededRecord& record) {
    const GroundPlan town = GroundPlan::Town(24, 1.7f, 12, 5);
    {
        const Scene mesh(NavMeshBuilder(town).Build(), nav_init_scene, nav_remove_scene);
        const Scene grid(TileGridBuilder(town).Build(), tile_init_scene, tile_remove_scene);
        SeededRandom random(1);
        for (int i = 0; i < 200; ++i) {
            // Braces evaluate from left to right, so the start is drawn before the end with every
            // compiler. Mesh and grid get the same request.
            const cpp_pathfind_context request{town.RandomOpenPoint(random), town.RandomOpenPoint(random), 0.5f, 0};
            const std::string number = std::to_string(i);

            std::vector<uint8_t> path(4096);
            auto size = static_cast<int32_t>(path.size());
            Check(nav_find_path_buffer(mesh, request, path.data(), &size, nullptr, 0) == NavError::OK,
                  "mesh path " + number);
            // A negative size would turn into a huge unsigned one, so it becomes an empty path.
            path.resize(std::max(size, 0));
            record("mesh path " + number, path);

            std::vector<cpp_vector3> points(256);
            size = static_cast<int32_t>(points.size() * sizeof(cpp_vector3));
            Check(tile_find_path_buffer(grid, request, reinterpret_cast<uint8_t*>(points.data()), &size, nullptr, 0) ==
                      PathFoundResult::Success,
                  "grid path " + number);
            // The tile call takes the size in bytes but gives it back as a number of points,
            // unlike the mesh call above.
            points.resize(size);
            record("grid path " + number, BytesOf(points));
        }
    }

    // New scenes, so that the crowd does not depend on the path requests before it.
    const Scene mesh(NavMeshBuilder(town, kAllPhysics).Build(), nav_init_scene, nav_remove_scene);
    const Scene grid(TileGridBuilder(town).Build(), tile_init_scene, tile_remove_scene);
    StepCrowd("mesh", mesh, nav_update_agent, town, record);
    StepCrowd("grid", grid, tile_update_agent, town, record);
}

}  // namespace navigation_test
