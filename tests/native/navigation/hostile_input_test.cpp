/*
 * Feeds damaged scene files and extreme arguments to the mesh and tile-grid entry points.
 * WildArguments draws everything from one seeded generator, both the changes to a file and the
 * arguments of later calls. ExerciseMesh and ExerciseGrid each make one round of calls on a loaded
 * scene and mostly ignore the statuses, since surviving the call is the point. The other tests are
 * exact: they state which truncated files load, and what each query answers for a position that is
 * not finite.
 */
#include <cstring>
#include <limits>

#include "tests/native/navigation/test_scene.h"
#include "tests/support/allocation_counter.h"

namespace navigation_test {
namespace {

// Squaring 3e38 overflows a float, 1e-40 is subnormal, and 5e9 does not fit in an int32.
constexpr float kOddFloats[] = {NAN, INFINITY, -INFINITY, 3e38f, -3e38f, 1e-40f, 0, -1, 5e9f};
constexpr int32_t kOddInts[] = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), -1, 0, 3};

const GroundPlan kPlan{{"..#.", ". ..", "...."}, 2};

/// Has every kind of chunk.
NavMeshBuilder FullMesh() {
    NavMeshBuilder mesh(kPlan, kAllPhysics);
    mesh.AddJump(3, {At(1, 0.5f), At(7, 1.5f)});
    mesh.heightMap = {2, 2, 1, 3, {10, 20, 30, 40}};
    return mesh;
}

/// Arguments that are mostly sound and now and then as bad as can be.
class WildArguments {
public:
    explicit WildArguments(uint32_t seed) : random_(seed) {}

    float Float() { return random_.Below(12) == 0 ? Pick(kOddFloats) : random_.Between(-1, 8); }
    // Unlike Float, this returns an extreme value or a small edge case on every call; 3 is the
    // only ordinary index among them.
    int32_t Int() { return Pick(kOddInts); }
    // A braced list is evaluated left to right, so the draws happen in a fixed order and a seed
    // gives the same vector again.
    cpp_vector3 Vector() { return {Float(), Float(), Float(), Int()}; }
    cpp_pathfind_context Request() { return {Vector(), Vector(), Float(), Int()}; }
    cpp_bullet Bullet() { return {1, Int(), 1, 1, 0, Vector(), Vector()}; }
    cpp_agent Agent() {
        return {Int(),    Int(),    Float(), Float(), Float(), kAllPhysics, Vector(),
                Vector(), Vector(), Float(), Float(), Float(), Float()};
    }

    // Applies one to four changes in place: an odd float, an odd integer, a small byte value or a
    // flipped bit. The length of the file stays as it was.
    void Mutate(Bytes& file) {
        for (int changes = 1 + random_.Below(4); changes > 0; --changes) {
            // A change may write four bytes, so the last start allowed is size - 4. The file must
            // hold at least four bytes, or the unsigned subtraction leaves no valid range.
            uint8_t* target = &file[random_.Below(file.size() - 3)];
            switch (random_.Below(4)) {
                case 0:
                    std::memcpy(target, &Pick(kOddFloats), 4);
                    break;
                case 1:
                    std::memcpy(target, &Pick(kOddInts), 4);
                    break;
                case 2:
                    *target = random_.Below(20);
                    break;
                default:
                    *target ^= 1 << random_.Below(8);
            }
        }
    }

private:
    // Returns a reference into the table, which lets Mutate take the address of the chosen value
    // for memcpy.
    template <typename T, size_t Count>
    const T& Pick(const T (&values)[Count]) {
        return values[random_.Below(Count)];
    }

    SeededRandom random_;
};

void StepCrowd(decltype(nav_update_agent) update, intptr_t scene, WildArguments& wild) {
    std::array agents{wild.Agent(), wild.Agent(), wild.Agent(), wild.Agent(), wild.Agent()};
    cpp_bullet bullet = wild.Bullet();
    // The step must report success whatever the agents and the bullet contain.
    EXPECT_EQ(update(scene, {wild.Float()}, agents.data(), agents.size(), &bullet, 1), 0);
}

void ExerciseMesh(intptr_t scene, WildArguments& wild) {
    for (const auto query : {nav_get_triangle_under_pos, nav_get_height, nav_get_normal})
        Ask(query, scene, wild.Vector());
    for (const auto query : {nav_raycast, nav_find_camera_position}) Ask(query, scene, wild.Vector(), wild.Vector());
    for (const auto query : {nav_blockray, nav_screen_passable}) {
        Ask(query, scene, wild.Vector(), wild.Vector(), wild.Float());
    }
    Ask(nav_pushcast, scene, wild.Vector(), wild.Vector(), wild.Float(), wild.Float());
    cpp_location_info info{wild.Vector(), wild.Int(), 0, 0};
    nav_get_nearest_passable_position(scene, wild.Float(), &info.pos);
    nav_get_location_info(scene, &info);

    Bytes buffer(4096);
    int32_t size = buffer.size(), id = wild.Int(), direction = wild.Int();
    // The size is read as the length of the path only after OK, because a failed search may leave
    // 0 or -1 in it.
    if (nav_find_path_buffer(scene, wild.Request(), buffer.data(), &size, &id, 1) == OK) {
        EXPECT_NO_THROW(DecodePath(std::span(buffer).first(size)));
    }
    // The search above has overwritten the size, so the capacity is restored before the buffer is
    // offered again.
    size = buffer.size();
    nav_find_jump_path_buffer(scene, wild.Vector(), &id, &direction, buffer.data(), &size);
    StepCrowd(nav_update_agent, scene, wild);
}

void ExerciseGrid(intptr_t scene, WildArguments& wild) {
    for (const auto query : {tile_blockray, tile_screen_passable}) {
        Ask(query, scene, wild.Vector(), wild.Vector(), wild.Float());
    }
    Ask(tile_pushcast, scene, wild.Vector(), wild.Vector(), wild.Float(), wild.Float());
    Ask(tile_raycast, scene, wild.Vector(), wild.Vector());
    cpp_location_info info{wild.Vector(), wild.Int(), 0, 0};
    tile_get_location_info(scene, &info);
    tile_insert_entity(scene, wild.Int(), wild.Int(), 1);
    tile_range_rolecount(scene, {wild.Float(), wild.Float(), wild.Float(), wild.Float()}, 0);
    FindTilePath(scene, wild.Request(), {wild.Int()});
    StepCrowd(tile_update_agent, scene, wild);
}

TEST(HostileInput, EveryTruncationFailsWithOneLineUnlessItEndsBetweenOptionalChunks) {
    const NavMeshBuilder mesh = FullMesh();
    std::vector<size_t> wholeSizes;
    // Drops chunks from the end until three remain. These sizes run from largest to smallest, the
    // same order in which sizesThatLoad tries its prefixes, so the two lists can be compared
    // directly.
    for (auto chunks = mesh.Chunks(); chunks.size() >= 3; chunks.pop_back()) {
        wholeSizes.push_back(mesh.Assemble(chunks).size());
    }
    const auto sizesThatLoad = [](decltype(nav_init_scene) init, const Bytes& file) {
        LogCapture log;
        std::vector<size_t> sizes;
        for (size_t size = file.size(); size > 0; --size) {
            const bool loaded = Load(init, Bytes(file.begin(), file.begin() + size)) != 0;
            // The bool converts to 0 or 1: one log entry for a failed load of more than 9 bytes,
            // none for a success or a shorter file. Take has to empty the log, or entries from
            // longer prefixes would be counted again.
            EXPECT_EQ(log.Take().size(), !loaded && size > 9) << size;
            if (loaded) sizes.push_back(size);
        }
        return sizes;
    };
    EXPECT_EQ(sizesThatLoad(nav_init_scene, mesh.Build()), wholeSizes);
    const Bytes grid = TileGridBuilder(kPlan).Build();
    // The grid has no optional tail, so only the complete file loads.
    EXPECT_THAT(sizesThatLoad(tile_init_scene, grid), ElementsAre(grid.size()));
}

// The sanitizers are the judge of everything but the memory.
TEST(HostileInput, MutatedScenesSurviveWildArguments) {
    const auto fuzz = [](const Bytes& sound, auto init, auto exercise, auto remove) {
        constexpr uint32_t kSeeds = 1500;
        uint32_t loaded = 0;
        for (uint32_t seed = 0; seed < kSeeds; ++seed) {
            WildArguments wild(seed);
            Bytes file = sound;
            wild.Mutate(file);
            // Created before the load, so the 8 MiB limit covers reading the file and all six
            // rounds of calls together.
            const AllocationCounter allocations;
            const intptr_t scene = Load(init, file);
            // Rejecting a damaged file is a valid outcome, so the seed is skipped.
            if (scene == 0) continue;
            for (int round = 0; round < 6; ++round) exercise(scene, wild);
            EXPECT_LT(allocations.bytes(), 8u << 20) << "seed " << seed;
            remove(scene);
            ++loaded;
        }
        // More than 300 of the 1500 files must load; otherwise the queries would hardly run and
        // the test would pass without showing much.
        EXPECT_GT(loaded, kSeeds / 5);
    };
    fuzz(FullMesh().Build(), nav_init_scene, ExerciseMesh, nav_remove_scene);
    fuzz(TileGridBuilder(kPlan).Build(), tile_init_scene, ExerciseGrid, tile_remove_scene);

    // A scene with no mesh gets the same calls. One generator serves all 50 rounds, so the rounds
    // differ.
    WildArguments wild(0);
    const intptr_t empty = nav_create_scene();
    nav_set_pmode(empty, kAllPhysics);
    for (int round = 0; round < 50; ++round) ExerciseMesh(empty, wild);
}

TEST(HostileInput, NanAndInfinitePositionsAreOffTheMap) {
    const TestScene mesh(FullMesh()), grid{TileGridBuilder(kPlan)};
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        // Each bad value is tried as x, as height and as z; a bad height alone is enough to put
        // the position off the map.
        for (cpp_vector3 pos : {At(bad, 0, 1.5f), At(1, bad, 1.5f), At(1, 0, bad)}) {
            pos.t = 0;
            SCOPED_TRACE(testing::PrintToString(pos));
            EXPECT_EQ(nav_get_passable(mesh, pos), 0);
            EXPECT_EQ(Ask(nav_get_height, mesh, pos).first, ERR_NO_TARGET_FOUND);
            EXPECT_EQ(Ask(nav_pushcast, mesh, pos, At(1, 0), 0.5f, 1).first, ERR_NO_TARGET_FOUND);
            EXPECT_EQ(nav_get_nearest_passable_position(mesh, 1, &pos), ERR_NO_TARGET_FOUND);
            // No room is offered for a path, yet the answer is a failed search and not a short
            // buffer, so the bad end is noticed first.
            int32_t size = 0;
            EXPECT_EQ(nav_find_path_buffer(mesh, {At(1, 1), pos, 0, 0}, nullptr, &size, nullptr, 0),
                      ERR_PATH_FIND_FAIL);

            EXPECT_EQ(tile_get_tile_under_pos(grid, &pos), -1);
            EXPECT_EQ(tile_get_nearest_passable_position(grid, 1, &pos), -1);
            EXPECT_EQ(Ask(tile_raycast, grid, pos, At(0, -1, 0)).first, -1);
            EXPECT_EQ(FindTilePath(grid, {pos, At(1, 1), 0, 0}).result, PathFoundResult::Failure);
        }
    }
}

}  // namespace
}  // namespace navigation_test
