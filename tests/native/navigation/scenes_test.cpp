/*
 * Checks how scenes are loaded, told apart and removed, what the logger receives, and the hash of
 * a text. The builders make a sound file, a test spoils one part of it, and Load hands it to the
 * library. A load that fails returns 0, and LogCapture collects the reason where one is logged.
 * Mesh and tile scenes share one series of handles, but their calls report a wrong handle
 * differently, with ERR_NULL_PTR or with -1.
 */
#include <functional>

#include "tests/native/navigation/test_scene.h"

namespace navigation_test {
namespace {

using testing::IsEmpty;

auto IsRect(float x, float y, float w, float h) { return testing::FieldsAre(x, y, w, h); }

// Both kinds draw from one counter, so a handle passed to the calls of the other kind has to be
// refused without harm to its scene: both removals further down still succeed.
TEST(SceneTable, HandlesCountUpAreNeverReusedAndBelongToOneKind) {
    const intptr_t mesh = nav_create_scene();
    const intptr_t grid = Load(tile_init_scene, TileGridBuilder(GroundPlan::Field(2, 2)).Build());
    EXPECT_EQ(grid, mesh + 1);

    EXPECT_EQ(nav_remove_scene(grid), ERR_NULL_PTR);
    EXPECT_EQ(nav_get_passable(grid, At(1, 1)), ERR_NULL_PTR);
    // A refused call leaves the position and its tag, here 5, as they were passed in.
    EXPECT_THAT(Ask(nav_screen_passable, grid, Tagged(At(1, 1), 5), At(1, 0), 1), Gives(ERR_NULL_PTR, IsAt(1, 1), 5));
    EXPECT_EQ(tile_remove_scene(mesh), -1);
    EXPECT_EQ(tile_get_passable(mesh, At(1, 1)), -1);
    EXPECT_EQ(FindTilePath(mesh, {}).result, PathFoundResult::Failure);

    EXPECT_EQ(nav_remove_scene(mesh), OK);
    EXPECT_EQ(nav_remove_scene(mesh), ERR_NULL_PTR);
    EXPECT_EQ(tile_remove_scene(grid), 0);
    // Calls on a removed handle have to return quietly, and the next scene takes a new number
    // instead of filling the gap.
    nav_set_name(mesh, "gone");
    nav_set_pmode(mesh, kAllPhysics);
    EXPECT_EQ(nav_create_scene(), grid + 1);
}

TEST(SceneTable, LoggerLevelSilencesTheGreetingAndThenTheErrors) {
    // All three loads fail, but only the one of ten bytes logs: nine bytes, or a null pointer,
    // give 0 without a line. Lines below the chosen level are dropped, so level 2 loses the
    // greeting and level 3 the error as well.
    const auto linesAt = [](int32_t level) {
        LogCapture log(level);
        EXPECT_EQ(Load(nav_init_scene, Bytes(9)), 0);
        EXPECT_EQ(tile_init_scene(nullptr, 100, nullptr), 0);
        EXPECT_EQ(Load(nav_init_scene, Bytes(10)), 0);
        return log.Take();
    };
    EXPECT_THAT(linesAt(0), ElementsAre("0 nav engine inited", "2 nav_init_scene: Unsupported nav header"));
    EXPECT_THAT(linesAt(2), ElementsAre("2 nav_init_scene: Unsupported nav header"));
    EXPECT_THAT(linesAt(3), IsEmpty());
}

TEST(AnimHash, IsTheCrc32OfTheTextUpToItsLength) {
    // The well-known check value of CRC-32 for "123456789". It is above the largest int32_t, so
    // the cast makes it negative, as the function returns it.
    const auto checkValue = static_cast<int32_t>(0xCBF43926);
    EXPECT_EQ(nav_anim_hash("123456789", -1), checkValue);
    EXPECT_EQ(nav_anim_hash("123456789abc", 9), checkValue);
    // A terminator ends the text even within the given length. Length -1 means up to the
    // terminator, while -2 gives 0 like an empty text.
    EXPECT_EQ(nav_anim_hash("123456789\0abc", 13), checkValue);
    EXPECT_EQ(nav_anim_hash("abc", 0), 0);
    EXPECT_EQ(nav_anim_hash("abc", -2), 0);
    EXPECT_EQ(nav_anim_hash(nullptr, -1), 0);
}

TEST(NavMeshFile, BoundsIncludeTheOriginUnlessTheFileGivesThem) {
    NavMeshBuilder mesh;
    cpp_rect bounds{1, 1, 1, 1};
    EXPECT_NE(Load(nav_init_scene, mesh.Build(), &bounds), 0);
    EXPECT_THAT(bounds, IsRect(0, 0, 0, 0));

    // The quad spans x 100 to 104 and z -4 to -2. Stretched to take in the origin, that is x 0 to
    // 104 and z -4 to 0, hence a width of 104 and a height of 4.
    mesh.AddQuad(At(100, -4), At(104, -4), At(104, -2), At(100, -2));
    Load(nav_init_scene, mesh.Build(), &bounds);
    EXPECT_THAT(bounds, IsRect(0, -4, 104, 4));

    mesh.bounds = {At(90, -5), At(110, 1)};
    Load(nav_init_scene, mesh.Build(), &bounds);
    EXPECT_THAT(bounds, IsRect(90, -5, 20, 6));
}

TEST(NavMeshFile, EachFaultIsLoggedOnceAndLeavesTheBoundsAlone) {
    NavMeshBuilder mesh(GroundPlan::Field(1, 1), PhysicMode::UseRvo);
    mesh.heightMap = {1, 1, 1, 1, {9}};
    // The order has to match that of mesh.Chunks(), since the values serve as indexes into it.
    enum Chunk { Vertices, Triangles, Edges, Jumps, Obstacles, Bounds, Heights };
    const auto with = [&](Chunk chunk, const ChunkWriter& spoiled) {
        auto chunks = mesh.Chunks();
        chunks[chunk] = spoiled;
        return mesh.Assemble(chunks);
    };
    const auto patched = [&](size_t offset, uint8_t value) {
        Bytes file = mesh.Build();
        file[offset] = value;
        return file;
    };
    const auto obstacle = [](const ChunkWriter& polygon) { return ChunkWriter().Put<int16_t>(1).PutChunk(polygon); };
    using Shorts = std::array<int16_t, 4>;

    // Each file has one fault. The height map of 32767 by 32767, for example, has positive sizes
    // but no cells behind them, so it counts as truncated.
    const std::pair<Bytes, std::string> cases[] = {
        {patched(4, 1), "Unsupported nav header"},
        {patched(18, 0x80), "Truncated nav record"},
        {patched(17, 1), "Truncated nav record"},
        {with(Vertices, ChunkWriter().Put(-1)), "Invalid nav record count"},
        {with(Vertices, ChunkWriter().Put(1, 0.0f, 0.0f)), "Invalid nav record count"},
        {with(Triangles, ChunkWriter().Put(1, Shorts{0, 1, 4, 0})), "Nav triangle vertex out of range"},
        {with(Edges, ChunkWriter().Put(1, Shorts{0, -1, 0, 0})), "Invalid nav edge"},
        {with(Jumps, {}), "Unexpected end of nav data"},
        {with(Obstacles, {}), "Unexpected end of nav data"},
        {with(Obstacles, obstacle(ChunkWriter().Put<int16_t>(-1))), "Nav obstacle point count out of range"},
        {with(Obstacles, obstacle(ChunkWriter().Put(Shorts{1, 4}))), "Nav obstacle vertex out of range"},
        {with(Heights, ChunkWriter().Put(int16_t{0}, int16_t{1}, 1.0f, 1.0f)), "Invalid height map"},
        {with(Heights, ChunkWriter().Put(int16_t{1}, int16_t{1}, 1.0f, NAN)), "Invalid height map"},
        {with(Heights, ChunkWriter().Put(int16_t{32767}, int16_t{32767}, 1.0f, 1.0f)), "Truncated nav record"},
    };
    // One capture serves all cases because Take empties it, so a second line for one fault would
    // show up in that case.
    LogCapture log;
    for (const auto& [file, message] : cases) {
        cpp_rect bounds{7, 7, 7, 7};
        EXPECT_EQ(Load(nav_init_scene, file, &bounds), 0) << message;
        EXPECT_THAT(log.Take(), ElementsAre("2 nav_init_scene: " + message));
        EXPECT_THAT(bounds, IsRect(7, 7, 7, 7));
    }

    // The lambda holds the mesh by reference, so it assembles the file with the new pmode.
    mesh.pmode = 0;
    EXPECT_NE(Load(nav_init_scene, with(Obstacles, {})), 0) << "Without avoidance the obstacles are not looked at";
}

TEST(TileGridFile, GivesItsSizeOrLogsItsFault) {
    // Every call starts from a new grid, so no fault carries over to the next case.
    const auto with = [](const std::function<void(TileGridBuilder&)>& change) {
        TileGridBuilder grid(GroundPlan::Field(3, 2, 4));
        change(grid);
        return grid.Build();
    };
    const Bytes sound = with([](auto&) {});
    cpp_rect bounds;
    tile_info info;
    EXPECT_EQ(tile_map_info(Load(tile_init_scene, sound, &bounds), &info), 0);
    EXPECT_THAT(bounds, IsRect(0, 0, 12, 8));
    EXPECT_THAT(info, testing::FieldsAre(3, 2, 4, 1.5f));

    Bytes overcounted = sound;
    ++overcounted[32];
    // In the overflow case 1431655767 * 18 is 25769803806, of which 32 bits would keep only 30, a
    // believable count.
    const std::pair<Bytes, std::string> cases[] = {
        {NavMeshBuilder().Build(), "Invalid tile header"},
        {with([](auto& grid) { grid.rows = 0; }), "Invalid tile dimensions"},
        {with([](auto& grid) { grid.size = NAN; }), "Invalid tile dimensions"},
        {Bytes(sound.begin(), sound.end() - 1), "Truncated nav record"},
        {overcounted, "Invalid nav record count"},
        {with([](auto& grid) { grid.rows = 1431655767, grid.cols = 18; }), "Tile count overflow"},
        {with([](auto& grid) { grid.tiles.pop_back(); }), "Tile count mismatch"},
    };
    LogCapture log;
    for (const auto& [file, message] : cases) {
        EXPECT_EQ(Load(tile_init_scene, file), 0) << message;
        EXPECT_THAT(log.Take(), ElementsAre("2 tile_init_scene: " + message));
    }
}

}  // namespace
}  // namespace navigation_test
