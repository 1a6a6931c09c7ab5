/*
 * Checks path search and jump links through the encoded buffers that the library fills. Walk
 * decodes a path that must be one plain walk, ExpectWalkable holds its legs against the ground
 * plan, and River supplies two banks joined by a single link. The remaining tests pin buffer sizes
 * and error codes, the node and corner limits, and agreement with a flood fill on random mazes. A
 * path with a jump decodes into several parts, a walk on either side of the link.
 */
#include <algorithm>
#include <limits>

#include "tests/native/navigation/test_scene.h"
#include "tests/support/allocation_counter.h"

namespace navigation_test {
namespace {

using testing::FieldsAre;

/// The points of a path that is expected to be a single walk.
std::vector<cpp_vector3> Walk(intptr_t scene, cpp_pathfind_context request, const std::vector<int32_t>& excluded = {}) {
    const auto parts = DecodePath(PathBytes(scene, request, excluded));
    EXPECT_THAT(parts, ElementsAre(FieldsAre(-1, -1, -1, -1, -1, testing::_, testing::Each(std::nullopt))));
    return parts.at(0).points;
}

// A path of fewer than two points has no leg and passes.
void ExpectWalkable(const GroundPlan& plan, const std::vector<cpp_vector3>& points) {
    for (size_t i = 1; i < points.size(); ++i) {
        EXPECT_TRUE(plan.IsWalkable(points[i - 1], points[i]))
            << testing::PrintToString(points[i - 1]) << " to " << testing::PrintToString(points[i]);
    }
}

// Uses hash and hash + 1, so sets that are ten apart share no value: Anim(10) holds 10 and 11,
// Anim(20) holds 20 and 21.
AnimSet Anim(int32_t hash) { return {1, {{{hash, 1, 0.5f, 0}, {hash + 1, 2, 1.5f, 1}, {-1, -1, 0, 0}}}}; }

/// Two banks, and link 7 between them.
NavMeshBuilder River() {
    NavMeshBuilder mesh(GroundPlan{{". ."}, 4});
    NavMeshBuilder::Jump& jump = mesh.AddJump(7, {});
    jump.type = 5;
    // The blank cell gets no triangles, so triangle 1 is on the left bank and triangle 2 is the
    // first one on the right bank.
    jump.from = 1;
    jump.to = 2;
    // In each point the first set is played going from 1 to 2 and the second going back.
    jump.points = {{At(3, 2), Anim(10), Anim(20)}, {At(6, 3, 2), Anim(30), Anim(40)}, {At(9, 2), Anim(50), Anim(60)}};
    return mesh;
}

TEST(NavPath, BendsAtTheCornersOfBlockedOrExcludedGround) {
    const TestScene scene(NavMeshBuilder(GroundPlan{{".#.", ".#.", "..."}, 2}));
    // The blocked cells cover x 2 to 4 and z 0 to 4, so the walk turns at (2, 4) and (4, 4).
    EXPECT_THAT(Walk(scene, {At(1, 5, 1), At(5, 1), 0, 0}),
                ElementsAre(IsAt(1, 1), IsAt(2, 4), IsAt(4, 4), IsAt(5, 1)));
    // Ends only 0.0005 apart merge into one point.
    EXPECT_THAT(Walk(scene, {At(1, 1), At(1, 1.0005f), 0, 0}), ElementsAre(IsAt(1, 1)));

    const TestScene field(NavMeshBuilder(GroundPlan::Field(3, 2, 2)));
    const cpp_pathfind_context across{At(0.5f, 1), At(5.5f, 1), 0, 0};
    EXPECT_THAT(Walk(field, across), ElementsAre(IsAt(0.5, 1), IsAt(5.5, 1)));
    // Triangles 2 and 3 fill the middle cell of the first row, so the walk goes round below it.
    // The ids -5 and 999 match nothing and are ignored.
    EXPECT_THAT(Walk(field, across, {2, 3, -5, 999}), ElementsAre(IsAt(0.5, 1), IsAt(2, 2), IsAt(4, 2), IsAt(5.5, 1)));
}

TEST(NavPath, EndsAreMovedOntoTheMeshAndResampledFromTheHeightMap) {
    NavMeshBuilder mesh(GroundPlan::Field(1, 1, 6));
    // The single sample of 255 stands for the full height of 2, which becomes the destination's y.
    mesh.heightMap = {1, 1, 2, 3, {255}};
    // The centre of the triangle nearest to the source is (2, 4).
    EXPECT_THAT(Walk(TestScene(mesh), {At(-5, 4), At(1, 2), 0.5f, 0}), ElementsAre(IsAt(0.5, 4), IsAt(1, 2, 2)));
    // The source enters at (0, 4) and moves inward by the radius. A radius of 9 stops at the
    // centre, and one of -1 counts as 0.
    EXPECT_THAT(Walk(TestScene(mesh), {At(-5, 4), At(1, 5), 9, 0}).front(), IsAt(2, 4));
    EXPECT_THAT(Walk(TestScene(mesh), {At(-5, 4), At(1, 5), -1, 0}).front(), IsAt(0, 4));
}

TEST(NavPath, OnlyAGapBetweenTwoBordersStopsAWideWalker) {
    // The wall in column 3 leaves a gap from z = 2 to z = 3, so a width of 1 just fits and 1.1
    // stops short of x = 3. In the open field a width of 3 passes edges of length 1, since those
    // do not lie between two borders.
    const TestScene door(NavMeshBuilder(GroundPlan{{"...#...", "...#...", ".......", "...#...", "...#..."}}));
    EXPECT_THAT(Walk(door, {At(0.5f, 2.4f), At(6.5f, 2.4f), 1, 0}).back(), IsAt(6.5, 2.4));
    EXPECT_LT(Walk(door, {At(0.5f, 2.4f), At(6.5f, 2.4f), 1.1f, 0}).back().x, 3);
    const TestScene field(NavMeshBuilder(GroundPlan::Field(7, 5)));
    EXPECT_THAT(Walk(field, {At(0.5f, 2.4f), At(6.5f, 2.4f), 3, 0}).back(), IsAt(6.5, 2.4));
}

TEST(NavPath, NodeLimitShortensThePathAndDoesNotOverflow) {
    const TestScene scene(NavMeshBuilder(GroundPlan::Field(20, 1)));
    const auto reach = [&](int32_t loopAdd) {
        return Walk(scene, {At(0.2f, 0.5f), At(19.5f, 0.6f), 0, loopAdd}).back().x;
    };
    // Adding the largest int32 to a positive limit would wrap, so this call shows that the sum is
    // held in range.
    EXPECT_EQ(reach(std::numeric_limits<int32_t>::max()), 19.5f);
    EXPECT_EQ(reach(std::numeric_limits<int32_t>::min()), 1);
    // One more node takes the walk from x = 5 to x = 6.
    EXPECT_EQ(reach(-3000 + 9), 5);
    EXPECT_EQ(reach(-3000 + 10), 6);
}

TEST(NavPath, SizeTellsTheFailuresApart) {
    const TestScene scene(NavMeshBuilder(GroundPlan::Field(1, 1, 4)));
    Bytes buffer(50);
    const int32_t both[] = {0, 1};
    const auto find = [&](intptr_t handle, uint8_t* target, int32_t size, int32_t excludedCount) {
        const int32_t status =
            nav_find_path_buffer(handle, {At(1, 2), At(3, 1), 0, 0}, target, &size, both, excludedCount);
        return std::pair(status, size);
    };
    // A path of 50 bytes does not fit in 49, in a null buffer or in a negative size; each sets the
    // size to 0. A search with both triangles excluded sets -1, and a null scene leaves the size
    // alone.
    EXPECT_THAT(find(scene, buffer.data(), 49, 0), FieldsAre(ERR_INSUFFICENT_BUFFER, 0));
    EXPECT_THAT(find(scene, nullptr, 50, 0), FieldsAre(ERR_INSUFFICENT_BUFFER, 0));
    EXPECT_THAT(find(scene, buffer.data(), -1, 0), FieldsAre(ERR_INSUFFICENT_BUFFER, 0));
    EXPECT_THAT(find(scene, buffer.data(), 50, 2), FieldsAre(ERR_PATH_FIND_FAIL, -1));
    EXPECT_THAT(find(0, buffer.data(), 50, 0), FieldsAre(ERR_NULL_PTR, 50));
    // Has to come before the successful call, as it shows that no failure wrote to the buffer.
    EXPECT_EQ(buffer, Bytes(50));
    // A negative count of excluded ids means none.
    EXPECT_THAT(find(scene, buffer.data(), 50, -1), FieldsAre(OK, 50));
}

TEST(NavPath, CrossesALinkInTheDirectionsThatItsPolicyAllows) {
    const TestScene scene(River());
    const cpp_pathfind_context there{At(1, 2), At(11, 2), 0, 0}, back{At(11, 2), At(1, 2), 0, 0};
    const auto parts = DecodePath(PathBytes(scene, back));
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_THAT(parts[0].points, ElementsAre(IsAt(11, 2), IsAt(9, 2)));
    // Going back swaps from and to, reverses the points and takes each point's second set.
    EXPECT_THAT(parts[1], FieldsAre(7, 5, -1, 2, 1, ElementsAre(IsAt(9, 2), IsAt(6, 3, 2), IsAt(3, 2)),
                                    ElementsAre(Anim(60), Anim(40), Anim(20))));
    EXPECT_THAT(parts[2].points, ElementsAre(IsAt(3, 2), IsAt(1, 2)));

    EXPECT_EQ(nav_set_jump_path_policy(scene, 8, 1), ERR_NO_TARGET_FOUND);
    // Policy 1 leaves only the way from 1 to 2, so the walk back ends at the bank's edge, x = 8.
    EXPECT_EQ(nav_set_jump_path_policy(scene, 7, 1), OK);
    EXPECT_THAT(DecodePath(PathBytes(scene, there)).at(1).anims, ElementsAre(Anim(10), Anim(30), Anim(50)));
    EXPECT_THAT(Walk(scene, back).back(), IsAt(8, 2)) << "as close as it can get";
    EXPECT_THAT(Walk(scene, there, {2}).back(), IsAt(4, 2)) << "the landing is excluded";
}

TEST(JumpPath, ByIdIgnoresThePolicyAndKeepsTheSizeOnFailure) {
    const TestScene scene(River());
    nav_set_jump_path_policy(scene, 7, 0);
    // The size of a jump path with three points.
    Bytes buffer(16 + 3 * 53);
    int32_t size = buffer.size() - 1;
    EXPECT_EQ(nav_get_jump_path_buffer(scene, 7, 0, buffer.data(), &size), ERR_INSUFFICENT_BUFFER);
    // Only if the failed call left the size alone does adding one give the full length.
    EXPECT_EQ(++size, static_cast<int32_t>(buffer.size()));
    EXPECT_EQ(nav_get_jump_path_buffer(scene, 8, 0, buffer.data(), &size), ERR_NO_TARGET_FOUND);
    // Any direction such as -4 yields the way back and is returned unchanged in the result.
    EXPECT_EQ(nav_get_jump_path_buffer(scene, 7, -4, buffer.data(), &size), OK);
    EXPECT_THAT(DecodeJumpPath(buffer), FieldsAre(-1, 5, -4, 2, 1, ElementsAre(IsAt(9, 2), IsAt(6, 3, 2), IsAt(3, 2)),
                                                  ElementsAre(Anim(60), Anim(40), Anim(20))));
}

TEST(JumpPath, ByPositionIsHandedOutOncePerTakeOff) {
    const TestScene scene(River());
    Bytes buffer(16 + 3 * 53);
    int32_t id = -1, direction = -1;
    // The id and direction persist between calls, and the library reads them as the jump handed
    // out last, so the order of the calls below matters.
    const auto find = [&](intptr_t handle, cpp_vector3 pos) {
        int32_t size = buffer.size();
        const int32_t status = nav_find_jump_path_buffer(handle, pos, &id, &direction, buffer.data(), &size);
        return std::tuple(status, id, direction);
    };
    // Off by 0.45 on both axes is 0.64 in a straight line and still matches, while 0.5 on one axis
    // does not: the reach is measured per axis, and height is ignored.
    EXPECT_THAT(find(scene, At(3.45f, 50, 2.45f)), FieldsAre(OK, 7, 0));
    EXPECT_THAT(DecodeJumpPath(buffer).points.front(), IsAt(3, 2));
    // The same take-off again is refused, but id and direction stay. A position away from any
    // take-off resets them to -1.
    EXPECT_THAT(find(scene, At(3, 2)), FieldsAre(ERR_NO_TARGET_FOUND, 7, 0));
    EXPECT_THAT(find(scene, At(3.5f, 2)), FieldsAre(ERR_NO_TARGET_FOUND, -1, -1));
    EXPECT_THAT(find(scene, At(9, 2)), FieldsAre(OK, 7, 1));
    EXPECT_THAT(find(0, At(9, 2)), FieldsAre(ERR_NULL_PTR, -1, -1));
    nav_set_jump_path_policy(scene, 7, 1);
    // The null scene has just reset the id, so this refusal comes from the policy and not from a
    // repeat.
    EXPECT_THAT(find(scene, At(9, 2)), FieldsAre(ERR_NO_TARGET_FOUND, -1, -1));
}

TEST(NavPath, WalkOfTooManyCornersEndsAtTheHundredthAndDropsTheJumpAfterIt) {
    GroundPlan serpentine = GroundPlan::Field(123, 3);
    // Each odd column blocks the middle row and, by turns, the first or the last: column 1 gives
    // row 0, column 3 gives row 2. Every wall therefore costs the walk two corners.
    for (int col = 1; col < 120; col += 2) serpentine.cells[1][col] = serpentine.cells[col % 4 - 1][col] = '#';
    for (std::string& row : serpentine.cells) row[121] = ' ';
    NavMeshBuilder mesh(serpentine);
    mesh.AddJump(1, {At(120.5f, 1.4f), At(122.5f, 1.4f)});
    const TestScene scene(mesh);

    const auto points = Walk(scene, {At(0.5f, 0.4f), At(122.5f, 0.4f), 0, 0});
    // The start plus 100 corners. The fiftieth wall is column 99, whose second corner is at x =
    // 100.
    EXPECT_EQ(points.size(), 101u);
    EXPECT_THAT(points.back(), IsAt(100, 1));
    ExpectWalkable(serpentine, points);
    // Searching on from the last point passes the remaining walls and reaches the link, giving
    // walk, jump and walk.
    EXPECT_EQ(DecodePath(PathBytes(scene, {points.back(), At(122.5f, 0.4f), 0, 0})).size(), 3u);
}

TEST(NavPath, InRandomMazesEveryLegIsWalkableAndArrivalMatchesAFloodFill) {
    int arrivals = 0, misses = 0;
    for (uint32_t seed = 0; seed < 12; ++seed) {
        const GroundPlan maze = GroundPlan::Maze(9, 20, seed, 1.5f);
        const TestScene scene{NavMeshBuilder(maze)};
        SeededRandom random(seed);
        for (int i = 0; i < 40; ++i) {
            cpp_vector3 from = maze.RandomOpenPoint(random), to = maze.RandomOpenPoint(random);
            // Ends that lie exactly on an edge or a vertex are the hardest for the funnel.
            for (float* coordinate : {&from.x, &from.z, &to.x, &to.z}) {
                if (random.Below(3) == 0) *coordinate = std::floor(*coordinate / maze.cellSize) * maze.cellSize;
            }
            const auto points = Walk(scene, {from, to, 0.3f, 0});
            ExpectWalkable(maze, points);
            EXPECT_THAT(points.front(), IsAt(from.x, from.z));
            const bool arrived = testing::Value(points.back(), IsAt(to.x, to.z));
            EXPECT_EQ(arrived, maze.Connects(from, to)) << "seed " << seed << ", path " << i;
            ++(arrived ? arrivals : misses);
        }
    }
    // Both outcomes must occur often among the 480 paths, or the comparison with the flood fill
    // would say little.
    EXPECT_GT(std::min(arrivals, misses), 50);
}

TEST(NavPath, AllocatesNothingAfterTheFirstSearch) {
    const GroundPlan town = GroundPlan::Town(32, 2, 15, 1);
    const TestScene scene{NavMeshBuilder(town)};
    // The first search may allocate its working memory, and the counter starts only after it and
    // after the buffer exists.
    PathBytes(scene, {At(1, 0.5f), At(1, 0.6f), 0, 0});
    SeededRandom random(1);
    Bytes buffer(4096);
    const AllocationCounter allocations;
    for (int32_t excluded = 0; excluded < 50; ++excluded) {
        int32_t size = buffer.size();
        const cpp_pathfind_context request{town.RandomOpenPoint(random), town.RandomOpenPoint(random), 0.5f, 0};
        ASSERT_EQ(nav_find_path_buffer(scene, request, buffer.data(), &size, &excluded, 1), OK);
    }
    EXPECT_EQ(allocations.count(), 0u);
}

}  // namespace
}  // namespace navigation_test
