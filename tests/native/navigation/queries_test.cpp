/*
 * Checks the mesh queries for ground height, nearest position, rays, pushes and camera placement.
 * Most cases use small hand-built meshes, Slope and Yard among them, whose answers can be worked
 * out on paper. Many queries overwrite the position they are given, so the helpers pass a copy and
 * return it beside the status. The tag of a position is usually the triangle id, as a hint going
 * in and a result coming out. The long push test has no fixed answers and instead measures each
 * end point against every wall of the plan.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "tests/native/navigation/test_scene.h"

namespace navigation_test {
namespace {

/// 4 by 4, rising 1 in 2 toward +x.
NavMeshBuilder Slope() {
    NavMeshBuilder mesh;
    mesh.AddQuad(At(0, 0, 0), At(0, 0, 4), At(4, 2, 4), At(4, 2, 0), TerrainMode::Safe, 3);
    return mesh;
}

/// 16 by 8, with blocked ground from x = 8 on.
NavMeshBuilder Yard() { return NavMeshBuilder(GroundPlan{{".3"}, 8}); }

cpp_location_info Locate(intptr_t scene, cpp_vector3 pos, int32_t hint = -1) {
    // The two 9s are placeholders that show whether the query really filled in these fields.
    cpp_location_info info{pos, hint, 9, 9};
    EXPECT_EQ(nav_get_location_info(scene, &info), OK);
    return info;
}

Answer NearestPassable(intptr_t scene, cpp_vector3 pos, float radius) {
    const int32_t status = nav_get_nearest_passable_position(scene, radius, &pos);
    return {status, pos};
}

TEST(NavQueries, GroundComesFromTheTriangleWithoutAHeightMap) {
    const TestScene scene(Slope());
    EXPECT_EQ(nav_height_map(scene), ERR_NO_TARGET_FOUND);
    EXPECT_THAT(Ask(nav_get_triangle_under_pos, scene, At(3, 9, 1)), Gives(OK, IsAt(3, 9, 1), 1));
    // The height at x = 3 is 3 / 2, and the tag changes from the hint 0 to triangle 1.
    EXPECT_THAT(Ask(nav_get_height, scene, Tagged(At(3, 9, 1), 0)), Gives(OK, IsAt(3, 1.5, 1), 1));
    EXPECT_THAT(Ask(nav_get_normal, scene, At(1, 3)), Gives(OK, IsAt(-1 / std::sqrt(5), 2 / std::sqrt(5), 0)));
    EXPECT_THAT(Locate(scene, At(1, 9, 3)), testing::FieldsAre(IsAt(1, 0.5, 3), 0, 1, 3));

    const cpp_vector3 outside = Tagged(At(5, 9, 1), 1);
    // On failure both the height and the tag stay as they were given.
    EXPECT_THAT(Ask(nav_get_triangle_under_pos, scene, outside), Gives(ERR_NO_TARGET_FOUND, IsAt(5, 9, 1), 1));
    EXPECT_THAT(Ask(nav_get_height, scene, outside), Gives(ERR_NO_TARGET_FOUND, IsAt(5, 9, 1), 1));
    // Off the mesh the normal is straight up and still counts as success, unlike the height.
    EXPECT_THAT(Ask(nav_get_normal, scene, outside), Gives(OK, IsAt(0, 1, 0)));
    EXPECT_THAT(Locate(scene, outside), testing::FieldsAre(AllOf(IsAt(5, 9, 1), HasTag(-1)), -1, 0, -1));
}

TEST(NavQueries, HeightMapWinsWhereItHasAValue) {
    NavMeshBuilder mesh = Slope();
    // A sample is worth 25.5 / 255 = 0.1, so 10, 20 and 30 mean heights 1, 2 and 3, and 0 means no
    // value. Each row of three lies along x.
    mesh.heightMap = {3, 3, 25.5f, 1, {10, 20, 0, 10, 20, 30, 0, 20, 30}};
    const TestScene scene(mesh);
    EXPECT_EQ(nav_height_map(scene), OK);
    const auto height = [&](float x, float z) { return Ask(nav_get_height, scene, At(x, z)); };
    EXPECT_THAT(height(0.25f, 0.5f), Gives(OK, IsAt(0.25, 1.25, 0.5)));
    EXPECT_THAT(height(-0.5f, 0), Gives(OK, IsAt(-0.5, 0.5, 0))) << "extrapolated from column 0";
    // The base is the sample at the cell's low corner, here 2. It replaces the missing one: (2 + 2
    // + 2 + 3) / 4 = 2.25.
    EXPECT_THAT(height(1.5f, 0.5f), Gives(OK, IsAt(1.5, 2.25, 0.5))) << "a missing corner takes the base height";
    // The cell's low corner is itself missing, so the slope answers with 2.5 / 2 = 1.25.
    EXPECT_THAT(height(2.5f, 0.5f), Gives(OK, IsAt(2.5, 1.25, 0.5), 1)) << "no base height, so the triangle's";
    // At the last sample in both directions there are no neighbours, so its own height of 3 is
    // used throughout.
    EXPECT_THAT(Locate(scene, At(2.5f, 2.25f)).pos, IsAt(2.5, 3, 2.25));

    const auto normal = [&](float x, float z) { return Ask(nav_get_normal, scene, At(x, z)).second; };
    // The height rises by 1 over a cell of 1, which tilts the normal by 45 degrees.
    EXPECT_THAT(normal(0.5f, 0.5f), IsAt(-std::sqrt(0.5), std::sqrt(0.5), 0));
    EXPECT_THAT(normal(0.5f, 1.5f), IsAt(-1 / std::sqrt(5), 2 / std::sqrt(5), 0)) << "half of the cell counts as level";
    EXPECT_THAT(normal(2.5f, 1.5f), IsAt(0, 1, 0));
}

TEST(NavQueries, HintPicksTheStoreyAndNeverAnUnconnectedOne) {
    NavMeshBuilder mesh(GroundPlan::Field(2, 1, 4));
    mesh.AddQuad(At(8, 0, 0), At(8, 0, 4), At(0, 4, 4), At(0, 4, 0));    // 4, 5: a ramp that folds back over the floor
    mesh.AddQuad(At(0, 4, 0), At(0, 4, 4), At(-4, 4, 4), At(-4, 4, 0));  // 6, 7: a landing at its top
    mesh.AddQuad(At(20, 0), At(20, 4), At(24, 4), At(24, 0));            // 8, 9: an island
    // An edge joins two triangles only when they lie on opposite sides of it, so the fold is wound the other way.
    for (int id = 4; id < 8; ++id) std::swap(mesh.triangles[id].corners[1], mesh.triangles[id].corners[2]);
    const TestScene scene(mesh);
    // The floor and the ramp both lie over (1, 2), the ramp at 4 * 7 / 8 = 3.5. The hint decides
    // which of them is found.
    EXPECT_THAT(Locate(scene, At(1, 2), 1).pos, IsAt(1, 0, 2));
    EXPECT_THAT(Locate(scene, At(1, 2), 7).pos, IsAt(1, 3.5, 2));
    // A valid hint limits the search to ground connected to it, so neither the island nor the main
    // mesh is found from the other. An unknown hint such as 999 puts no limit on the search.
    EXPECT_EQ(Locate(scene, At(1, 2), 8).triangle, -1);
    EXPECT_EQ(Locate(scene, At(21, 3), 0).triangle, -1);
    EXPECT_EQ(Locate(scene, At(21, 3), 999).triangle, 8);

    EXPECT_THAT(Ask(nav_raycast, scene, At(1, 9, 2), At(0, -2, 0)).second, IsAt(1, 3.5, 2));
    // From height 1 the ramp lies behind the ray, so the floor is hit.
    EXPECT_THAT(Ask(nav_raycast, scene, At(1, 1, 2), At(0, -2, 0)), Gives(OK, IsAt(1, 0, 2), 0));
    EXPECT_THAT(Ask(nav_raycast, scene, At(1, 9, 2), At(0, 1, 0)), Gives(ERR_NO_TARGET_FOUND, IsAt(1, 9, 2)));
}

TEST(NavQueries, NothingLiesOnAMeshOfThreeVertices) {
    NavMeshBuilder mesh;
    mesh.AddTriangle(At(0, 0), At(0, 4), At(4, 0));
    // (1, 1) is inside the triangle and the hint names it, but the query still finds nothing.
    EXPECT_EQ(Locate(TestScene(mesh), At(1, 1), 0).triangle, -1);
}

TEST(NavQueries, TerrainListStopsAtTheFirstUnknownId) {
    const TestScene scene(NavMeshBuilder(GroundPlan::Field(1, 1, 4)));
    const int32_t ids[] = {0, 2, 1};
    // The mesh has only triangles 0 and 1. Triangle 0 is blocked before the id 2 ends the call,
    // and it stays blocked, while triangle 1 after it is never reached.
    EXPECT_EQ(nav_set_terrain_mode_list(scene, ids, 3, TerrainMode::Block), ERR_NO_TARGET_FOUND);
    EXPECT_EQ(nav_get_passable(scene, At(1, 3)), 0);
    EXPECT_EQ(nav_get_passable(scene, At(3, 1)), 1);
    // The mode 257 is accepted and makes triangle 0 passable again.
    EXPECT_EQ(nav_set_terrain_mode(scene, 0, 257), OK);
    EXPECT_EQ(nav_get_passable(scene, At(1, 3)), 1);
    EXPECT_EQ(nav_set_terrain_mode(scene, -1, TerrainMode::Block), ERR_NO_TARGET_FOUND);
    EXPECT_EQ(nav_set_terrain_mode_list(scene, nullptr, 0, TerrainMode::Block), OK);
}

TEST(NavQueries, NearestPassablePositionStandsARadiusOffTheWall) {
    const TestScene scene(NavMeshBuilder(GroundPlan{{".##", "###"}, 8}));
    // A point already on passable ground is returned as it is, even 0.1 from the wall and with its
    // tag kept.
    EXPECT_THAT(NearestPassable(scene, Tagged(At(7.9f, 5, 4), 6), 0.5f), Gives(OK, IsAt(7.9, 5, 4), 6));
    EXPECT_THAT(NearestPassable(scene, At(9, 3), 0.5f), Gives(OK, IsAt(7.5, 3), 1));
    EXPECT_THAT(NearestPassable(scene, At(-3, 5), 0.5f), Gives(OK, IsAt(0.5, 5), 0));
    EXPECT_THAT(NearestPassable(scene, At(23, 15), 0.5f), Gives(ERR_NO_TARGET_FOUND, IsAt(23, 15)))
        << "only the branch of the tree toward the point is searched";
}

TEST(NavQueries, BlockRayStopsARadiusShortAndReportsTheLayerDifference) {
    const TestScene scene(Yard());
    const auto ray = [&](cpp_vector3 from, cpp_vector3 to, float r) { return Ask(nav_blockray, scene, from, to, r); };
    // The wall is at x = 8, and the tag is the difference between layer 0 and layer 3.
    EXPECT_THAT(ray(At(5, 4), At(11, 4), 0), Gives(1, IsAt(8, 4), 3));
    // Stopping 1 short of the wall is 2 of the 6 units along x, so the height is 6 * 2 / 6 = 2.
    EXPECT_THAT(ray(At(5, 4), At(11, 6, 4), 1), Gives(1, IsAt(7, 2, 4), 3));
    EXPECT_THAT(ray(At(7.5f, 4), At(11, 4), 1), Gives(1, IsAt(7, 4), 3)) << "behind the start";
    // The end is nearer to the wall than the radius, but the ray never crosses it and so is not
    // stopped.
    EXPECT_THAT(ray(At(5, 4), At(7.5f, 5), 1), Gives(0, IsAt(7.5, 5), 0));
    EXPECT_THAT(ray(At(9, 4), At(5, 4), 0), Gives(0, IsAt(5, 4), 0)) << "a wall does not stop from behind";
    // Without a mesh the ray stays at its start and still reports 0.
    EXPECT_THAT(Ask(nav_blockray, nav_create_scene(), At(1, 1), At(2, 2), 0), Gives(0, IsAt(1, 1), 0));
}

TEST(NavQueries, PushCastSlidesAlongAWallUnlessItMeetsItSquarely) {
    const TestScene scene(Yard());
    const auto push = [&](cpp_vector3 from, cpp_vector3 direction, float length) {
        return Ask(nav_pushcast, scene, Tagged(from, 7), direction, 1, length);
    };
    constexpr float kDiagonal = std::numbers::sqrt2_v<float>;
    // Only the heading of the direction counts: (5, 0) with length 1 moves by 1.
    EXPECT_THAT(push(At(3, 4), At(5, 0), 1), Gives(OK, IsAt(4, 4)));
    EXPECT_THAT(push(At(6, 2), At(1, 1), 0.9f * kDiagonal), Gives(OK, IsAt(6.9, 2.9)));
    // The sweep rests 0.05 beyond the radius, at 8 - 1 - 0.05 = 6.95, while z covers its full 3
    // units.
    EXPECT_THAT(push(At(6, 2), At(1, 1), 3 * kDiagonal), Gives(OK, IsAt(6.95, 5)));
    EXPECT_THAT(push(At(6, 5), At(1, 1), 5 * kDiagonal), Gives(OK, IsAt(6.95, 6.95))) << "into the corner";
    // The heading is almost square to the wall, so the call fails and the position stays.
    EXPECT_THAT(push(At(6, 4), At(1, 0.2f), 3), Gives(ERR_NO_TARGET_FOUND, IsAt(6, 4)));
    // Even a push of length 0 moves a start that is too near the wall out to the resting distance.
    EXPECT_THAT(push(At(7.5f, 4), At(1, 0), 0), Gives(OK, IsAt(6.95, 4)));
}

/// The flat distance from `p` to the nearest side of an open cell that borders a blocked cell or the plan's edge,
/// found by looking at every cell.
double WallDistance(const GroundPlan& plan, cpp_vector3 p) {
    // Projects the point onto the side and clamps to its ends. The cell size must not be 0, or the
    // division has no meaning.
    const auto segment = [&](double ax, double az, double bx, double bz) {
        const double dx = bx - ax, dz = bz - az;
        const double t = std::clamp(((p.x - ax) * dx + (p.z - az) * dz) / (dx * dx + dz * dz), 0.0, 1.0);
        return std::hypot(p.x - (ax + t * dx), p.z - (az + t * dz));
    };
    const double c = plan.cellSize;
    // A plan without open cells has no walls to measure, so the answer stays infinite.
    double nearest = INFINITY;
    for (int row = 0; row < plan.rows(); ++row) {
        for (int col = 0; col < plan.cols(); ++col) {
            if (!plan.IsOpen(col, row)) continue;
            const double x0 = col * c, z0 = row * c, x1 = x0 + c, z1 = z0 + c;
            if (!plan.IsOpen(col - 1, row)) nearest = std::min(nearest, segment(x0, z0, x0, z1));
            if (!plan.IsOpen(col + 1, row)) nearest = std::min(nearest, segment(x1, z0, x1, z1));
            if (!plan.IsOpen(col, row - 1)) nearest = std::min(nearest, segment(x0, z0, x1, z0));
            if (!plan.IsOpen(col, row + 1)) nearest = std::min(nearest, segment(x0, z1, x1, z1));
        }
    }
    return nearest;
}

// A walk from a point to itself is possible only where the point is on open ground.
bool OverOpenGround(const GroundPlan& plan, cpp_vector3 p) { return plan.IsWalkable(p, p); }

TEST(NavQueries, PushCastThatSucceedsEndsOnTheMeshAndClearOfEveryWall) {
    // After six contacts near a corner this sweep used to end 4.2 units outside the room; it rests in the corner.
    const GroundPlan room{{"."}, 8};
    const TestScene plain(NavMeshBuilder{room});
    const Answer reported = Ask(nav_pushcast, plain, At(7.685f, 7.635f), At(0.505f, 0.863f), 0.2f, 5.35f);
    ASSERT_EQ(reported.first, OK);
    EXPECT_TRUE(OverOpenGround(room, reported.second)) << testing::PrintToString(reported.second);
    EXPECT_GE(WallDistance(room, reported.second), 0.2 - 1e-4) << testing::PrintToString(reported.second);

    const GroundPlan blocks{{"..........", "..##......", "..##...#..", "..........", ".....#....", "..........",
                             "...#...##.", ".......#..", "..........", ".........."},
                            1};
    SeededRandom random(20);
    // The first two plans are both 8 by 8 rooms, but the second is cut into unit cells, so sweeps
    // there cross many inner edges.
    for (const GroundPlan& plan : {room, GroundPlan::Field(8, 8), blocks}) {
        const TestScene scene{NavMeshBuilder(plan)};
        // Used for both axes, so every plan in the list has to be square.
        const float size = static_cast<float>(plan.cols()) * plan.cellSize;
        int succeeded = 0;
        for (int sweep = 0; sweep < 3000; ++sweep) {
            const float radius = random.Between(0.05f, 0.5f);
            cpp_vector3 start;
            // Draws again until the start is on open ground and at least the radius away from
            // every wall, so a bad end cannot be blamed on the start.
            do {
                start = At(random.Between(0, size), random.Between(0, size));
            } while (!OverOpenGround(plan, start) || WallDistance(plan, start) < radius);
            const float angle = random.Between(0, 6.2831853f);
            // About one sweep in eight has length 0, which tests the push away from walls by
            // itself.
            const float length = random.Below(8) == 0 ? 0 : random.Between(0, 1.5f * size);
            const auto [status, end] =
                Ask(nav_pushcast, scene, start, At(std::cos(angle), std::sin(angle)), radius, length);
            const std::string sweepText = testing::PrintToString(start) + " at " + std::to_string(angle) + ", radius " +
                                          std::to_string(radius) + ", length " + std::to_string(length);
            if (status != OK) {
                EXPECT_EQ(status, ERR_NO_TARGET_FOUND) << sweepText;
                continue;
            }
            ++succeeded;
            EXPECT_TRUE(OverOpenGround(plan, end)) << sweepText << " ends at " << testing::PrintToString(end);
            EXPECT_GE(WallDistance(plan, end), radius - 1e-4)
                << sweepText << " ends at " << testing::PrintToString(end);
        }
        // A refusal is allowed, but if most sweeps were refused the checks above would rarely run.
        EXPECT_GT(succeeded, 2000);
    }
}

TEST(NavQueries, ScreenPassableTurnsLeftThenRightUntilItFindsGround) {
    const TestScene scene(Yard());
    const auto screen = [&](cpp_vector3 from, float length) {
        return Ask(nav_screen_passable, scene, from, At(3, 4, 0), length);
    };
    // The direction (3, 4) has length 5, so 2 units along it advance x by 2 * 3 / 5 = 1.2.
    EXPECT_THAT(screen(At(4, 4), 2), Gives(OK, IsAt(5.2, 4))) << "in the clear, the climb takes part of the length";
    // Turned by 45 degrees, the full length runs flat and gives sqrt(2) on each axis, ending at x
    // = 7.91, just before the wall.
    EXPECT_THAT(screen(At(6.5f, 4), 2), Gives(OK, IsAt(6.5 + std::sqrt(2), 4 + std::sqrt(2))));
    // Turning left would end at z = 8.41, off the mesh, so the right turn is taken.
    EXPECT_THAT(screen(At(6.5f, 7), 2), Gives(OK, IsAt(6.5 + std::sqrt(2), 7 - std::sqrt(2))));
    // A failure, whether from too great a length or from a start off the mesh, clears the position
    // to zero.
    EXPECT_THAT(screen(At(4, 4), 30), Gives(ERR_NO_TARGET_FOUND, IsAt(0, 0), 0));
    EXPECT_THAT(screen(At(-1, 4), 2), Gives(ERR_NO_TARGET_FOUND, IsAt(0, 0), 0));
}

TEST(NavQueries, CameraIsRaisedButNeverLowered) {
    const TestScene scene(Slope());
    const auto camera = [&](cpp_vector3 pos) { return Ask(nav_find_camera_position, scene, Tagged(pos, 7), At(0, 0)); };
    // The ground at x = 2 is at height 1, so -3 is raised to it and 5 is left alone.
    EXPECT_THAT(camera(At(2, -3, 1)), Gives(OK, IsAt(2, 1, 1), 7));
    EXPECT_THAT(camera(At(2, 5, 1)), Gives(OK, IsAt(2, 5, 1), 7));
    // Off the mesh the camera moves to the nearest point on it, here the top edge of the slope at
    // height 2.
    EXPECT_THAT(camera(At(9, 0, 1)), Gives(OK, IsAt(4, 2, 1)));
    EXPECT_EQ(Ask(nav_find_camera_position, nav_create_scene(), At(1, 1), At(0, 0)).first, ERR_NO_TARGET_FOUND);
}

}  // namespace
}  // namespace navigation_test
