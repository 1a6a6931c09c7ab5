/*
 * Checks queries, entities, casts, paths and agents on small tile grids whose results can be
 * worked out by hand. A GroundPlan drawn as text becomes a grid, TestScene loads it, and most
 * results are compared as a status together with the position and tag left behind. Tiles are
 * numbered row by row from 0, x giving the column and z the row. A last group of path tests uses
 * seeded mazes and towns, with the plan itself as the judge.
 */
#include <algorithm>
#include <limits>
#include <numbers>

#include "tests/native/navigation/test_scene.h"

namespace navigation_test {
namespace {

using namespace PathFoundResult;
using testing::FieldsAre;

/// 6 by 6, with a blocked tile of layer 2 from (2, 2) to (4, 4).
TileGridBuilder Pillar() { return TileGridBuilder(GroundPlan{{"...", ".2.", "..."}, 2}); }

TEST(TileQueries, PointsLieOnTheTileThatTheyFloorTo) {
    const TestScene scene(Pillar());
    // With tiles of 2, x 5.999 falls in column 2 and z 2 in row 1, so the tag becomes 1 * 3 + 2 =
    // 5. The height plays no part. The far edge at 6 is already outside.
    EXPECT_THAT(Ask(tile_get_tile_under_pos, scene, At(5.999f, 7, 2)), Gives(1, IsAt(5.999, 7, 2), 5));
    EXPECT_THAT(Ask(tile_get_tile_under_pos, scene, At(6, 2)), Gives(-1, IsAt(6, 2)));
    // Rounding toward zero would put -0.1 in column 0; rounding down keeps it off the grid.
    EXPECT_EQ(tile_get_passable(scene, At(-0.1f, 1)), 0);

    cpp_location_info info{At(3, 7, 3), 0, 9, 9};
    EXPECT_EQ(tile_get_location_info(scene, &info), 1);
    EXPECT_THAT(info, FieldsAre(IsAt(3, 0, 3), 4, 0, 2));
    // Off the grid the position keeps its height, but the other fields are still overwritten, so
    // no old values remain.
    info.pos = At(3, 7, 9);
    EXPECT_EQ(tile_get_location_info(scene, &info), 0);
    EXPECT_THAT(info, FieldsAre(IsAt(3, 7, 9), -1, 0, -1));
}

TEST(TileQueries, NearestPassableIsTheFirstOfTheNearestCentres) {
    const TestScene scene(Pillar());
    const auto nearest = [&](cpp_vector3 pos) {
        const int32_t status = tile_get_nearest_passable_position(scene, 9, &pos);
        return Answer(status, pos);
    };
    EXPECT_THAT(nearest(Tagged(At(0.2f, 5, 0.2f), 7)), Gives(1, IsAt(0.2, 5, 0.2), 7));
    // Four centres lie 2 away from the middle of the pillar; tile 1 at (3, 1) has the lowest index
    // and wins. A point that is already passable stays where it is, with its height and tag.
    EXPECT_THAT(nearest(At(3, 5, 3)), Gives(1, IsAt(3, 1)));
    EXPECT_THAT(nearest(At(90, 90)), Gives(1, IsAt(5, 5)));

    // Names every tile but the pillar, along with two ids that do not exist and must not stop the
    // rest. Afterwards nothing is passable until tile 6, with its centre at (1, 5), is opened
    // again.
    const int32_t ids[] = {-1, 8, 7, 6, 5, 99, 3, 2, 1, 0};
    EXPECT_EQ(tile_set_terrain_mode_list(scene, ids, 10, 256 + TerrainMode::Block), 1);
    EXPECT_THAT(nearest(At(3, 3)), Gives(-1, IsAt(3, 3)));
    EXPECT_EQ(tile_set_terrain_mode(scene, 6, TerrainMode::Team), 1);
    EXPECT_THAT(nearest(At(3, 3)), Gives(1, IsAt(1, 5)));
}

TEST(TileEntities, AreASetPerTileAndListedAsFarAsTheyFit) {
    const TestScene scene(Pillar());
    // Does not fit in 32 bits, so an id narrowed on the way would come back as 0.
    constexpr int64_t kLarge = int64_t{1} << 40;
    for (const int64_t id : {int64_t{1}, int64_t{2}, kLarge}) EXPECT_EQ(tile_insert_entity(scene, 0, 2, id), 1);
    EXPECT_EQ(tile_insert_entity(scene, 0, 2, 1), -1);
    EXPECT_EQ(tile_insert_entity(scene, 0, 3, 1), -1);
    EXPECT_EQ(tile_insert_entity(scene, 1, 0, 1), 1);
    EXPECT_EQ(tile_rolecount(scene, 2), 3);
    EXPECT_EQ(tile_rolecount(scene, -1), 0);

    // The size comes back as the full count of 3 even when fewer ids fit, so a caller can try
    // again with enough room. A negative size writes no ids.
    const auto list = [&](int32_t size) {
        std::array<int64_t, 4> ids{};
        const int32_t status = tile_rolelist(scene, 2, ids.data(), &size);
        return std::tuple(status, size, ids);
    };
    EXPECT_THAT(list(3), FieldsAre(1, 3, ElementsAre(1, 2, kLarge, 0)));
    EXPECT_THAT(list(2), FieldsAre(-1, 3, ElementsAre(1, 2, 0, 0)));
    EXPECT_THAT(list(-5), FieldsAre(-1, 3, ElementsAre(0, 0, 0, 0)));

    std::array<int64_t, 4> ids;
    int32_t size = 4;
    EXPECT_EQ(tile_range_rolelist(scene, {-50, -50, 1e30f, INFINITY}, ids.data(), &size), 1);
    // The ids come tile by tile, and 1 appears twice because it stands on tiles 2 and 3.
    EXPECT_THAT(ids, ElementsAre(1, 2, kLarge, 1));
    // The far edge counts: x 4 reaches column 2 with its three entities, while z 1.9 stays in row
    // 0 and leaves out tile 3.
    EXPECT_EQ(tile_range_rolecount(scene, {0, 0, 4, 1.9f}, 99), 3);
    // x runs from -3 to -1, and -1 / 2 truncates to column 0, so tile 3 is counted.
    EXPECT_EQ(tile_range_rolecount(scene, {-3, 2, 2, 1}, 0), 1) << "truncated toward column 0";
    EXPECT_EQ(tile_range_rolecount(scene, {NAN, 2, 2, 1}, 0), 0);

    EXPECT_EQ(tile_remove_entity(scene, 0, 2, 1), 1);
    EXPECT_EQ(tile_remove_entity(scene, 0, 2, 1), -1);
    EXPECT_EQ(tile_range_rolecount(scene, {0, 0, 6, 6}, 0), 3);
}

TEST(TileCasts, PushSnapsToTheCompassAndFallsBackOnOneAxis) {
    const TestScene scene(Pillar());
    const auto push = [&](cpp_vector3 from, float degrees, float length) {
        const float angle = degrees * std::numbers::pi_v<float> / 180;
        return Ask(tile_pushcast, scene, Tagged(from, 7), At(std::cos(angle), std::sin(angle)), 9, length);
    };
    constexpr float kDiagonal = std::numbers::sqrt2_v<float>;
    // The angle is not taken to the nearest of the eight directions: 44.4 degrees goes to 0, 44.6
    // to 45 and -1 to -45. At 45 degrees a length of the square root of 2 moves 1 along each axis.
    EXPECT_THAT(push(At(0.5f, 0.5f), 44.4f, 1), Gives(1, IsAt(1.5, 0.5)));
    EXPECT_THAT(push(At(0.5f, 0.5f), 44.6f, kDiagonal), Gives(1, IsAt(1.5, 1.5)));
    EXPECT_THAT(push(At(4.5f, 1.5f), -1, kDiagonal), Gives(1, IsAt(5.5, 0.5)));
    // The diagonal would end in the pillar at (2.5, 2.5), so only the x part is kept. In the next
    // case x alone is blocked too, which leaves z. A push along one axis has nothing to fall back
    // on and fails with the position and tag kept.
    EXPECT_THAT(push(At(1.5f, 1.5f), 45, kDiagonal), Gives(1, IsAt(2.5, 1.5)));
    EXPECT_THAT(push(At(1.5f, 2.5f), 45, kDiagonal), Gives(1, IsAt(1.5, 3.5)));
    EXPECT_THAT(push(At(1.5f, 2.5f), 0, 1), Gives(-1, IsAt(1.5, 2.5), 7));
}

TEST(TileCasts, BlockRayStopsBeforeTheNearSideFromEveryDirection) {
    const TestScene scene(Pillar());
    const auto ray = [&](cpp_vector3 from, cpp_vector3 to) { return Ask(tile_blockray, scene, from, to, 9); };
    // The pillar covers 2 to 4 on both axes, and the ray stops 0.1 short of the side it meets: at
    // 1.9 or at 4.1.
    EXPECT_THAT(ray(At(1, 3), At(5, 3)), Gives(1, IsAt(1.9, 3), 2));
    EXPECT_THAT(ray(At(5, 3), At(1, 3)), Gives(1, IsAt(4.1, 3), 2));
    EXPECT_THAT(ray(At(3, 1), At(3, 5)), Gives(1, IsAt(3, 1.9), 2));
    EXPECT_THAT(ray(At(3, 5), At(3, 1)), Gives(1, IsAt(3, 4.1), 2));
    // This start is already within that 0.1, and the answer is the side itself at 2.
    EXPECT_THAT(ray(At(1.95f, 3), At(5, 3)), Gives(1, IsAt(2, 3), 2));
    EXPECT_THAT(ray(At(-9, 3), At(1e30f, 3)), Gives(1, IsAt(1.9, 3), 2));
    // The ray follows x + z = 3.5 and so misses the corner at (2, 2), where the sum is 4. The
    // target comes back with its own tag.
    EXPECT_THAT(ray(At(0.5f, 3), Tagged(At(3, 0.5f), 8)), Gives(0, IsAt(3, 0.5), 8));
}

TEST(TileCasts, ScreenPassableTriesPointsInPlainView) {
    const TestScene scene(Pillar());
    // The direction is not normalised: (0, 2) with length 1.25 aims 2.5 ahead, into the pillar.
    // The point found is equally far, but turned by 60 degrees.
    const auto screen = [&](float length) { return Ask(tile_screen_passable, scene, At(3, 1), At(0, 2), length); };
    EXPECT_THAT(screen(2), Gives(1, IsAt(3, 5))) << "the target itself need not be in view";
    EXPECT_THAT(screen(1.25f), Gives(1, IsAt(3 + 2.5 * std::sqrt(0.75), 2.25)))
        << "at 30 degrees the pillar is between";
    // On failure the position is not restored; it holds a point 20 away, turned by 30 degrees to
    // the other side.
    EXPECT_THAT(screen(10), Gives(-1, IsAt(-7, 1 + 20 * std::sqrt(0.75))));
}

TEST(TileCasts, RayMeetsTheGroundPlaneOnlyAhead) {
    const TestScene scene(Pillar());
    // The second vector is a direction and not a target: from height 4, falling 2 per unit, the
    // ray lands after 2 units at (1 + 18, 1 + 2). A level or rising ray never lands.
    EXPECT_THAT(Ask(tile_raycast, scene, At(1, 4, 1), At(9, -2, 1)), Gives(1, IsAt(19, 3)));
    EXPECT_THAT(Ask(tile_raycast, scene, At(1, 4, 1), At(9, 2, 1)), Gives(-1, IsAt(1, 4, 1)));
    EXPECT_THAT(Ask(tile_raycast, scene, At(1, 4, 1), At(9, 0, 1)), Gives(-1, IsAt(1, 4, 1)));
}

TEST(TilePath, KeepsItsCornersAtTheOffsetOfTheStartAndCutsNoBlockedOne) {
    const TestScene scene(TileGridBuilder(GroundPlan{{"...", "##.", "##."}, 2}));
    const cpp_pathfind_context request{Tagged(At(0.5f, 3, 1.5f), 70), Tagged(At(5, 5.5f), 80), 0, 0};
    // The start lies (0.5, 1.5) into its tile, so the corner on tile 2 becomes (4.5, 1.5), with
    // the height of the start and the tile index as its tag. Going diagonally from tile 1 to tile
    // 5 would cut the blocked tile 4.
    EXPECT_THAT(FindTilePath(scene, request).points,
                ElementsAre(AllOf(IsAt(0.5, 3, 1.5), HasTag(70)), AllOf(IsAt(4.5, 3, 1.5), HasTag(2)),
                            AllOf(IsAt(5, 5.5), HasTag(80))));
    // This start is on a blocked tile, so the path begins at the nearest passable centre and loses
    // the tag.
    EXPECT_THAT(FindTilePath(scene, {Tagged(At(1, 2.5f), 70), At(1.5f, 1), 0, 0}).points,
                ElementsAre(AllOf(IsAt(1, 1), HasTag(-1)), IsAt(1.5, 1)));

    Bytes buffer(48);
    int32_t size = 47;
    EXPECT_EQ(tile_find_path_buffer(scene, request, buffer.data(), &size, nullptr, 0), Failure);
    // Three points of 16 bytes need 48. The increment also proves that the failed call left the
    // size at 47.
    EXPECT_EQ(++size, 48);
    EXPECT_EQ(tile_find_path_buffer(scene, request, buffer.data(), &size, nullptr, 0), Success);
    EXPECT_EQ(size, 3);
}

TEST(TilePath, GoesAroundCostsCrowdsAndExclusions) {
    TileGridBuilder grid(GroundPlan::Field(3, 2));
    const cpp_pathfind_context across{At(0.5f, 0.5f), At(2.5f, 0.5f), 0, 0};
    // Passes through tile 4 in the second row. It is about 2.83 long against 2 for the straight
    // way, so the cost of 1.1 set below has to outweigh 0.83.
    const auto detour = ElementsAre(IsAt(0.5, 0.5), IsAt(1.5, 1.5), IsAt(2.5, 0.5));
    const TestScene scene(grid);
    EXPECT_EQ(FindTilePath(scene, across).points.size(), 2u);
    EXPECT_THAT(FindTilePath(scene, across, {1}).points, detour);
    EXPECT_EQ(FindTilePath(scene, across, {2}).result, Failure | OpenEmpty);
    tile_insert_entity(scene, 0, 1, 42);
    EXPECT_THAT(FindTilePath(scene, across).points, detour);
    grid.tiles[1].cost = 1.1f;
    // Needs a new scene, because the one above was built before the cost changed; the new one has
    // no entity on tile 1 either.
    EXPECT_THAT(FindTilePath(TestScene(grid), across).points, detour);
}

TEST(TilePath, NodeLimitIsExactAndDoesNotOverflow) {
    const TestScene scene(TileGridBuilder(GroundPlan::Field(5, 1)));
    const auto result = [&](int32_t add) {
        return FindTilePath(scene, {At(0.5f, 0.5f), At(4.5f, 0.5f), 0, add}).result;
    };
    // The path covers five tiles, which fits a limit of 1000 plus the given value: 5 is enough and
    // 4 is not. The extreme values must not wrap around in that sum.
    EXPECT_EQ(result(-995), Success);
    EXPECT_EQ(result(-996), Failure | ReachMax);
    EXPECT_EQ(result(std::numeric_limits<int32_t>::min()), Failure | ReachMax);
    EXPECT_EQ(result(std::numeric_limits<int32_t>::max()), Success);
}

TEST(TilePath, CycleFromNegativeCostsIsAFailure) {
    TileGridBuilder grid(GroundPlan::Field(4, 4));
    // Negative costs make going in circles ever cheaper, so tiles can end up as each other's
    // predecessors. The search has to notice this and give plain Failure, without the flag of an
    // empty open list or of the node limit.
    for (auto& tile : grid.tiles) tile.cost = -5;
    grid.tiles.back().cost = 500;  // The goal waits until the cycles have formed.
    EXPECT_EQ(FindTilePath(TestScene(grid), {At(0.5f, 0.5f), At(3.5f, 3.5f), 0, 0}).result, Failure);
}

TEST(TilePath, InRandomMazesEveryLegIsWalkableAndSuccessMatchesAFloodFill) {
    int successes = 0, failures = 0;
    for (uint32_t seed = 0; seed < 12; ++seed) {
        const GroundPlan plan =
            seed % 3 == 0 ? GroundPlan::Town(24, 1.5f, 12, seed) : GroundPlan::Maze(9, 20, seed, 1.5f);
        const TestScene scene{TileGridBuilder(plan)};
        SeededRandom random(seed);
        for (int i = 0; i < 40; ++i) {
            const cpp_vector3 from = plan.RandomOpenPoint(random), to = plan.RandomOpenPoint(random);
            const auto [result, points] = FindTilePath(scene, {from, to, 0, 0});
            // The plan's own connectivity decides what to expect, and the seed in the message is
            // enough to repeat a failing case.
            EXPECT_EQ(result, plan.Connects(from, to) ? Success : Failure | OpenEmpty) << "seed " << seed;
            for (size_t k = 1; k < points.size(); ++k) EXPECT_TRUE(plan.IsWalkable(points[k - 1], points[k]));
            ++(result == Success ? successes : failures);
        }
    }
    // Guards against a run in which nearly all requests end alike and one of the two outcomes goes
    // untested.
    EXPECT_GT(std::min(successes, failures), 30);
}

TEST(TileAgents, WalkAtFullSpeedAndArePutBackOnPassableTiles) {
    const TestScene scene(Pillar());
    const auto step = [&](cpp_vector3 pos, int16_t mode) {
        cpp_agent agent = MakeAgent(1, pos, mode);
        agent.triangle = 77;
        // Only the direction counts: (0.3, 0.4) is stretched to the velocity (1.2, 1.6), a speed
        // of 2, which in half a second moves the agent by (0.6, 0.8).
        agent.prefVelocity = At(0.3f, 0.4f, 0);
        EXPECT_EQ(tile_update_agent(scene, {0.5f}, &agent, 1, nullptr, 0), 0);
        EXPECT_THAT(std::tuple(agent.triangle, agent.mode, agent.timeHorizon), FieldsAre(77, 0, 0));
        return std::array{agent.pos, agent.velocity};
    };
    EXPECT_THAT(step(At(1.5f, 3), PhysicMode::UseRvo), ElementsAre(IsAt(2.1, 0.8, 3), IsAt(1.2, 1.6, 0)));
    // The same move ends at x 2.1, inside the pillar. With all physics the agent is put on the
    // centre of tile 3 and on the ground, but keeps its velocity. With UseRvo alone it stays
    // inside.
    EXPECT_THAT(step(At(1.5f, 3), kAllPhysics), ElementsAre(IsAt(1, 3), IsAt(1.2, 1.6, 0)));
    EXPECT_THAT(step(At(3, 5, 3), PhysicMode::UseGravity), ElementsAre(IsAt(3, 3), IsAt(0, 0)));
}

TEST(TileAgents, BulletsStopAtHigherBlockedTilesAndOffTheGrid) {
    const TestScene scene(TileGridBuilder(GroundPlan{{"0.2"}}));
    // The one value fills two fields of the bullet: with 1 it comes down to height 0 and the tile
    // of layer 2 stops it, with 2 it keeps its height and flies on.
    const auto stopped = [&](float fromX, float toX, uint8_t flags = 1) {
        cpp_bullet bullet{1, 77, flags, flags, 1, At(fromX, 2, 0.5f), Tagged(At(toX, 2, 0.5f), 8)};
        EXPECT_EQ(tile_update_agent(scene, {1}, nullptr, 0, &bullet, 1), 0);
        EXPECT_THAT(bullet.prevPosition, AllOf(IsAt(toX, 0.5), HasTag(8)));
        EXPECT_THAT(bullet.position, IsAt(toX, flags == 1 ? 0 : 2, 0.5));
        return bullet.stopped;
    };
    EXPECT_TRUE(stopped(1.5f, 2.5f));
    EXPECT_FALSE(stopped(1.5f, 2.5f, 2));
    // The tile here is blocked as well, but its layer of 0 is too low to stop the bullet.
    EXPECT_FALSE(stopped(1.5f, 0.5f));
    // The end is on open ground, yet starting off the grid is enough to stop it.
    EXPECT_TRUE(stopped(-1, 1.5f));
    EXPECT_TRUE(stopped(2.5f, 3));
}

}  // namespace
}  // namespace navigation_test
