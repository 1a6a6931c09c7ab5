/*
 * Checks that searches stay correct while another thread changes or removes what they use. The
 * first test records the answers of four threads during agent steps and compares them with the
 * same surveys run alone. The second keeps replacing a scene while one thread searches whichever
 * handle is current.
 */
#include <atomic>
#include <thread>

#include "tests/native/navigation/test_scene.h"

namespace navigation_test {
namespace {

TEST(NavigationThreads, QueriesBesideAnAgentStepGiveWhatTheyGiveAlone) {
    const GroundPlan town = GroundPlan::Town(20, 2, 8, 1);
    const TestScene mesh{NavMeshBuilder(town, kAllPhysics)}, grid{TileGridBuilder(town)};
    // Depends only on the seed and the scenes, so a second run with the same seed must give
    // identical bytes.
    const auto survey = [&](uint32_t seed) {
        SeededRandom random(seed);
        ChunkWriter answers;
        for (int i = 0; i < 60; ++i) {
            const cpp_pathfind_context request{Tagged(town.RandomOpenPoint(random), 0), town.RandomOpenPoint(random),
                                               0.5f, 0};
            answers.PutChunk({PathBytes(mesh, request, {i})});
            answers.Put(Ask(nav_blockray, mesh, request.src, request.dst, 0.5f).second);
            for (const cpp_vector3& point : FindTilePath(grid, request, {i}).points) answers.Put(point);
        }
        return answers.bytes;
    };

    std::array<Bytes, 4> concurrent;
    {
        std::vector<std::jthread> threads;
        for (uint32_t seed = 0; seed < concurrent.size(); ++seed) {
            // The seed is captured by value because the loop variable moves on, and each thread
            // writes only its own element of the array.
            threads.emplace_back([&, seed] { concurrent[seed] = survey(seed); });
        }
        SeededRandom random(9);
        std::vector<cpp_agent> agents;
        for (int id = 0; id < 30; ++id) agents.push_back(MakeAgent(id, town.RandomOpenPoint(random)));
        for (int step = 0; step < 60; ++step) {
            for (cpp_agent& agent : agents) SteerAgent(agent, At(20, 20));
            EXPECT_EQ(nav_update_agent(mesh, {0.1f}, agents.data(), agents.size(), nullptr, 0), OK);
        }
    }
    // The block above has ended, so its jthreads have joined and every element is complete.
    for (uint32_t seed = 0; seed < concurrent.size(); ++seed) EXPECT_EQ(concurrent[seed], survey(seed));
}

TEST(NavigationThreads, SceneRemovedUnderASearchLivesUntilItReturns) {
    const Bytes file = NavMeshBuilder(GroundPlan::Maze(8, 0, 1)).Build();
    std::atomic<intptr_t> current = 0, searched = 0;
    // Declared after the atomics and the file, so it is stopped and joined before they are
    // destroyed.
    const std::jthread searcher([&](std::stop_token stop) {
        Bytes buffer(4096);
        while (!stop.stop_requested()) {
            const intptr_t scene = current;
            int32_t size = buffer.size();
            const int32_t status =
                nav_find_path_buffer(scene, {At(1.5f, 1.4f), At(15.5f, 15.4f), 0, 0}, buffer.data(), &size, nullptr, 0);
            // ERR_NULL_PTR is expected when the handle is still 0 or its scene has already been
            // removed.
            EXPECT_THAT(status, testing::AnyOf(OK, ERR_NULL_PTR));
            searched = scene;
        }
    });
    // Each round waits until the searcher has finished a search on the new handle, then removes
    // the scene while the searcher may already be in the next one.
    for (int i = 0; i < 30; ++i) {
        current = Load(nav_init_scene, file);
        while (searched != current) std::this_thread::yield();
        EXPECT_EQ(nav_remove_scene(current), OK);
    }
}

}  // namespace
}  // namespace navigation_test
