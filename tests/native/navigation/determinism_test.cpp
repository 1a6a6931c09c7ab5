// Every device must arrive at the same bytes. These digests move with any change of tie rules, of the order of
// floating-point operations or of the compiler's contraction of them.

#include <zlib.h>

#include "tests/native/navigation/test_scene.h"

namespace navigation_test {
namespace {

const GroundPlan kTown = GroundPlan::Town(24, 1.7f, 12, 5);

template <typename T>
void Digest(uLong& digest, const std::vector<T>& values) {
    digest = crc32_z(digest, reinterpret_cast<const Bytef*>(values.data()), values.size() * sizeof(T));
}

TEST(Determinism, Paths) {
    const TestScene mesh{NavMeshBuilder(kTown)}, grid{TileGridBuilder(kTown)};
    SeededRandom random(1);
    uLong meshDigest = 0, gridDigest = 0;
    for (int i = 0; i < 200; ++i) {
        const cpp_pathfind_context request{kTown.RandomOpenPoint(random), kTown.RandomOpenPoint(random), 0.5f, 0};
        Digest(meshDigest, PathBytes(mesh, request));
        Digest(gridDigest, FindTilePath(grid, request).points);
    }
    EXPECT_EQ(meshDigest, 1311839270u);
    EXPECT_EQ(gridDigest, 3431508068u);
}

TEST(Determinism, CrowdedAgents) {
    const TestScene scene{NavMeshBuilder(kTown, kAllPhysics)};
    SeededRandom random(1);
    std::vector<cpp_agent> agents;
    for (int id = 0; id < 150; ++id) agents.push_back(MakeAgent(id, kTown.RandomOpenPoint(random)));
    uLong digest = 0;
    for (int step = 0; step < 40; ++step) {
        for (cpp_agent& agent : agents) SteerAgent(agent, At(20, 20));
        nav_update_agent(scene, {0.25f}, agents.data(), agents.size(), nullptr, 0);
        for (const cpp_agent& agent : agents) Digest(digest, std::vector{agent.pos, agent.velocity});
    }
    EXPECT_EQ(digest, 3753367786u);
}

}  // namespace
}  // namespace navigation_test
