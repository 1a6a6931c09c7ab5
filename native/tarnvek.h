#pragma once

/// The whole surface of libtarnvek: navigation, package reads, deflate, rectangle packing and the word filter.
///
/// Entry points have C linkage and answer with status codes. Texts are UTF-8 and end with a zero byte unless a size
/// travels beside them. A handle is a pointer-sized integer; 0 never names anything.

#include <cstdint>
#include <string>

#define TARNVEK_API extern "C" __attribute__((visibility("default")))

/// Receives a log line, on the thread that produced it. Levels: 0 INFO, 1 WARN, 2 ERROR.
using CppLogCallback = void (*)(const char* message, int32_t level);

// ---------------------------------------------------------------------------------------------------------------------
// Navigation
// ---------------------------------------------------------------------------------------------------------------------

// A scene is either a nav mesh (`nav_` calls) or a tile grid (`tile_` calls). Both kinds share one table of handles,
// counted up from 1 and never reused; a handle of the other kind counts as one that was never issued. A scene that is
// removed while a call uses it lives until that call returns. The file and buffer layouts are in docs/navigation.md.
//
// y is up, and "flat" means in x and z alone. A position with a NaN or infinite coordinate is off every map.
//
// Queries and path searches may run on any number of threads at once, and beside an agent step. A call that changes a
// scene (the setters, and the insertion and removal of entities) must have that scene to itself. Run one agent step
// at a time.

/// What an agent step does. A scene's bits switch separation and avoidance on at all; an agent's bits opt it in.
namespace PhysicMode {
enum Bits : int32_t {
    UseGravity = 1,   ///< Keep the agent at ground height.
    UseGeometry = 2,  ///< Keep it on passable ground.
    UseCollide = 4,   ///< Push overlapping agents apart.
    UseRvo = 8,       ///< Steer around agents and obstacles, and move by the resulting velocity.
};
}  // namespace PhysicMode

/// The ground of a triangle or tile. Only Block stops movement; values without a name are passable too.
namespace TerrainMode {
enum Value : int16_t { Passable = 0, Block = 1, Safe = 2, Team = 3 };
}  // namespace TerrainMode

/// Status codes of the `nav_` calls.
namespace NavError {
enum Code : int32_t {
    OK = 0,
    ERR_OUT_MEM = -100,             ///< Reserved; never returned.
    ERR_NULL_PTR = -102,            ///< The handle names no nav mesh, or a record is null. Any call may answer this.
    ERR_OVER_MAX_LOOP = -201,       ///< The path search reached its node limit.
    ERR_OPEN_EMPTY = -202,          ///< The path search ran out of open nodes.
    ERR_PATH_FIND_FAIL = -203,      ///< An end of the path cannot be placed on the mesh.
    ERR_INSUFFICENT_BUFFER = -204,  ///< The caller's buffer is null or too small.
    ERR_NO_TARGET_FOUND = -301,     ///< No triangle, hit, link or target. The in/out record is kept unless stated.
};
}  // namespace NavError

/// The flags that tile_find_path_buffer answers with.
namespace PathFoundResult {
enum Bits : int32_t { Success = 1, ReachMax = 2, OpenEmpty = 4, Failure = 8 };
}  // namespace PathFoundResult

/// A point or a direction.
struct cpp_vector3 {
    float x, y, z;
    /// In: a triangle hint (-1 for none) where a call says so. Out: -1 unless the call says otherwise.
    int32_t t;
};

/// A rectangle on the ground: x and w lie along x, y and h along z.
struct cpp_rect {
    float x, y, w, h;
};

struct cpp_location_info {
    cpp_vector3 pos;   ///< In: the position asked about. Out: that position on the surface.
    int32_t triangle;  ///< In: a hint, or -1. Out: the triangle or tile, or -1.
    int16_t passable;  ///< Out: 1 or 0.
    int16_t layer;     ///< Out: the layer of the triangle or tile, or -1.
};

struct cpp_pathfind_context {
    cpp_vector3 src;  ///< `t` is a triangle hint.
    cpp_vector3 dst;  ///< `t` is a triangle hint.
    float radius;     ///< The walker's clearance; negative counts as 0. Tile grids ignore it.
    int32_t loopAdd;  ///< Added to the node limit: 3000 on a nav mesh, 1000 on a tile grid.
};

/// One walker. `mode` and `timeHorizon` come back holding results, so set them again before every step.
struct cpp_agent {
    int64_t id;                ///< Records with the same id ignore each other.
    int32_t triangle;          ///< In: a hint, or -1. Out: the triangle it stands on (with UseGeometry).
    float weight;              ///< Its share of a separation: the heavier of two agents moves more.
    float radius;              ///< Of the body.
    float maxSpeed;            ///< Per second.
    int16_t mode;              ///< In: PhysicMode bits. Out: 1 when it was pushed back onto the mesh, else 0.
    cpp_vector3 pos;           ///< In and out.
    cpp_vector3 velocity;      ///< In and out.
    cpp_vector3 prefVelocity;  ///< The velocity it would take with nothing in the way.
    float neighborDistance;    ///< How far it looks for other agents.
    float timeHorizon;         ///< In: seconds it looks ahead for agents. Out: the layer difference of a push-back.
    float timeHorizonObst;     ///< Seconds it looks ahead for obstacles; 0 or less ignores them.
    float obstDistance;        ///< How far it looks for obstacles.
};

/// One projectile. The caller moves it; a step grounds it and says whether it hit a wall.
struct cpp_bullet {
    int64_t id;
    int32_t triangle;    ///< In: the triangle to test against, or -1 for the one under `position`. Out: the one used.
    uint8_t useGravity;  ///< 1 puts `position` on the ground.
    uint8_t useCollide;  ///< 1 tests for walls.
    uint8_t stopped;     ///< Out: 1 when it flew into blocked ground of a higher layer.
    cpp_vector3 prevPosition;
    cpp_vector3 position;
};

struct cpp_rvo {
    float delta;  ///< The time step in seconds.
};

struct tile_info {
    int32_t col, row;  ///< The numbers of columns and rows.
    float size;        ///< The edge length of a tile.
    float dcost;       ///< The cost factor of a diagonal step.
};

struct PlantInstance {
    float position[3];
    float force[3];       ///< In and out: the current bend.
    int32_t start;        ///< Its first output entry, for plant_updateforce.
    int32_t numVertices;  ///< The number of its output entries, for plant_updateforce.
};

static_assert(sizeof(cpp_vector3) == 16 && sizeof(cpp_rect) == 16 && sizeof(cpp_location_info) == 24);
static_assert(sizeof(cpp_pathfind_context) == 40 && sizeof(cpp_agent) == 96 && sizeof(cpp_bullet) == 48);
static_assert(sizeof(cpp_rvo) == 4 && sizeof(tile_info) == 16 && sizeof(PlantInstance) == 32);

// --- Nav-mesh scenes ---

/// Installs the logger of the `nav_` and `tile_` calls (null for none), which then receives lines of `level` and
/// above, beginning with a greeting at level 0. Call it before other threads use the engine. Returns 50.
TARNVEK_API int32_t nav_set_logger(CppLogCallback callback, int32_t level);

/// The CRC-32 of at most `length` bytes of an animation name, or of all of it for -1. Null counts as empty.
TARNVEK_API int32_t nav_anim_hash(const char* text, int32_t length);

/// Reads a nav-mesh file and writes its flat bounds. Returns the scene, or 0 after logging why not (silently for null
/// or fewer than 10 bytes). `data` is not needed afterwards.
TARNVEK_API intptr_t nav_init_scene(const uint8_t* data, int32_t size, cpp_rect* bounds);

/// Returns a new scene with nothing in it.
TARNVEK_API intptr_t nav_create_scene();

TARNVEK_API int32_t nav_remove_scene(intptr_t scene);

TARNVEK_API void nav_set_name(intptr_t scene, const char* name);

/// Replaces the scene's PhysicMode bits. Obstacles exist only when the file itself had UseRvo.
TARNVEK_API void nav_set_pmode(intptr_t scene, int32_t mode);

/// OK when the scene has a height map, else ERR_NO_TARGET_FOUND.
TARNVEK_API int32_t nav_height_map(intptr_t scene);

/// Gives a triangle a TerrainMode; ERR_NO_TARGET_FOUND when there is no such triangle.
TARNVEK_API int32_t nav_set_terrain_mode(intptr_t scene, int32_t triangle, int16_t mode);

/// The same for each id in turn. It stops at the first unknown id; earlier ones stay changed.
TARNVEK_API int32_t nav_set_terrain_mode_list(intptr_t scene, const int32_t* triangles, int32_t count, int16_t mode);

/// Sets the directions (1 forward, 2 backward; low 16 bits) in which the first jump link with this id may be taken.
TARNVEK_API int32_t nav_set_jump_path_policy(intptr_t scene, int32_t id, int32_t policy);

// --- Nav-mesh queries ---

/// Sets `pos->t` to the triangle under `pos`.
TARNVEK_API int32_t nav_get_triangle_under_pos(intptr_t scene, cpp_vector3* pos);

/// 1 over a passable triangle, else 0.
TARNVEK_API int32_t nav_get_passable(intptr_t scene, cpp_vector3 pos);

/// Sets `pos->y` from the height map where it has a value, else from a triangle, whose id goes to `pos->t`. On entry
/// `pos->t` is a hint.
TARNVEK_API int32_t nav_get_height(intptr_t scene, cpp_vector3* pos);

/// Replaces `pos` by the normal there: of the height map if the scene has one, else of the triangle, else (0, 1, 0).
TARNVEK_API int32_t nav_get_normal(intptr_t scene, cpp_vector3* pos);

/// Fills `info`; OK even off the mesh.
TARNVEK_API int32_t nav_get_location_info(intptr_t scene, cpp_location_info* info);

/// Leaves a passable `pos` alone; otherwise moves it onto a near passable triangle (its id goes to `pos->t`) and
/// `radius` away from that triangle's walls. Only one branch of the triangle index is searched, so deep inside a large
/// blocked area the answer may be a farther triangle, or none.
TARNVEK_API int32_t nav_get_nearest_passable_position(intptr_t scene, float radius, cpp_vector3* pos);

/// Moves `pos` to the nearest forward hit on any triangle, passable or not; its id goes to `pos->t`.
TARNVEK_API int32_t nav_raycast(intptr_t scene, cpp_vector3* pos, cpp_vector3 direction);

/// Walks from `pos` to `end`. Returns 1 with `pos` stopped `radius` short of a wall and `pos->t` the layer of the
/// wall's blocking side less the starting layer; else 0 with `pos` at `end` (kept when no triangle is near), `t` 0.
TARNVEK_API int32_t nav_blockray(intptr_t scene, cpp_vector3* pos, cpp_vector3 end, float radius);

/// Sweeps a circle `length` along `direction`, sliding along walls. ERR_NO_TARGET_FOUND, with `pos` where it was and
/// `t` -1, when the first wall ahead is met too squarely to slide along, or no triangle is near.
TARNVEK_API int32_t nav_pushcast(intptr_t scene, cpp_vector3* pos, cpp_vector3 direction, float radius, float length);

/// Moves `pos` to a passable point `length` away: along `direction`, or near walls turning from it in steps of 15
/// degrees to either side. On ERR_NO_TARGET_FOUND `pos` is all zero.
TARNVEK_API int32_t nav_screen_passable(intptr_t scene, cpp_vector3* pos, cpp_vector3 direction, float length);

/// Raises `position` to at least the ground, first moving it over the mesh if it is off it. `target` is not read.
TARNVEK_API int32_t nav_find_camera_position(intptr_t scene, cpp_vector3* position, cpp_vector3 target);

// --- Nav-mesh paths and agents ---

/// Writes the path from `context.src` to `context.dst` that avoids the `count` `excluded` triangles (null for none).
/// `size` is the buffer's capacity in bytes, and comes back as the path's length, as 0 when the buffer is too small,
/// or as -1 when there is no path.
///
/// OK does not promise arrival; compare the last point. An end off passable ground is moved onto it, a goal that
/// cannot be reached is replaced by the closest place that can, and a walk with too many corners ends at its 100th.
TARNVEK_API int32_t nav_find_path_buffer(intptr_t scene, cpp_pathfind_context context, uint8_t* buffer, int32_t* size,
                                         const int32_t* excluded, int32_t count);

/// Writes the points of the first jump link with this id, whatever its policy: forward for direction 0, otherwise
/// backward. `size` is the capacity in bytes, and changes only on success, to the length written.
TARNVEK_API int32_t nav_get_jump_path_buffer(intptr_t scene, int32_t id, int16_t direction, uint8_t* buffer,
                                             int32_t* size);

/// The same for the first allowed link that takes off within its radius of `position`; it goes to `id` and
/// `direction`. ERR_NO_TARGET_FOUND when they name that link already (both are kept) or there is none (both -1).
TARNVEK_API int32_t nav_find_jump_path_buffer(intptr_t scene, cpp_vector3 position, int32_t* id, int32_t* direction,
                                              uint8_t* buffer, int32_t* size);

/// Advances agents and bullets by one step, in place: avoidance and movement, separation, clamping to the ground, then
/// the bullets. ERR_NULL_PTR also for a negative count, or a null array with a positive one.
TARNVEK_API int32_t nav_update_agent(intptr_t scene, cpp_rvo context, cpp_agent* agents, int32_t count,
                                     cpp_bullet* bullets, int32_t bulletCount);

// --- Tile grids ---
//
// A grid lies in the plane y = 0 with a corner at the origin; the id of a tile is col + row * columns. Success is 1
// unless a call says otherwise. Failure, a bad handle and a null record are -1.

/// Reads a tile-grid file; otherwise as nav_init_scene.
TARNVEK_API intptr_t tile_init_scene(const uint8_t* data, int32_t size, cpp_rect* bounds);

/// 0 on success.
TARNVEK_API int32_t tile_remove_scene(intptr_t scene);

/// 0 on success.
TARNVEK_API int32_t tile_map_info(intptr_t scene, tile_info* info);

/// Gives a tile the low 8 bits of a TerrainMode. An id off the grid is ignored.
TARNVEK_API int32_t tile_set_terrain_mode(intptr_t scene, int32_t id, int16_t mode);

/// The same for each of `count` ids.
TARNVEK_API int32_t tile_set_terrain_mode_list(intptr_t scene, const int32_t* ids, int32_t count, int16_t mode);

/// Sets `pos->t` to the tile under `pos`.
TARNVEK_API int32_t tile_get_tile_under_pos(intptr_t scene, cpp_vector3* pos);

/// 1 on a passable tile, 0 on a blocked one or off the grid.
TARNVEK_API int32_t tile_get_passable(intptr_t scene, cpp_vector3 pos);

/// Fills `info`. Returns 1 on a tile, 0 off the grid.
TARNVEK_API int32_t tile_get_location_info(intptr_t scene, cpp_location_info* info);

/// Leaves a passable `pos` alone; otherwise moves it to the nearest centre of a passable tile. `radius` is not used.
TARNVEK_API int32_t tile_get_nearest_passable_position(intptr_t scene, float radius, cpp_vector3* pos);

/// Moves `pos` along `direction` to the plane y = 0; fails when the ray never gets there.
TARNVEK_API int32_t tile_raycast(intptr_t scene, cpp_vector3* pos, cpp_vector3 direction);

/// Walks from `pos` to `end`. Returns 1 with `pos` stopped 0.1 short of a blocked tile and `pos->t` that tile's layer
/// less the starting layer; else 0 with `pos` = `end`. `radius` is not used.
TARNVEK_API int32_t tile_blockray(intptr_t scene, cpp_vector3* pos, cpp_vector3 end, float radius);

/// Moves `pos` by `length` times `direction`, snapped to eight compass steps; when that ends on no passable tile, by
/// its x part alone, else by its z part alone, else it fails. `radius` is not used.
TARNVEK_API int32_t tile_pushcast(intptr_t scene, cpp_vector3* pos, cpp_vector3 direction, float radius, float length);

/// Moves `pos` by `length` times `direction` when that is passable, else to the first of 11 points around it that is
/// passable and in plain view. On failure `pos` is the last point tried.
TARNVEK_API int32_t tile_screen_passable(intptr_t scene, cpp_vector3* pos, cpp_vector3 direction, float length);

/// Registers an entity on a tile, which makes paths shun it. Fails off the grid, or when it is there already.
TARNVEK_API int32_t tile_insert_entity(intptr_t scene, int32_t row, int32_t col, int64_t id);

/// Fails when the entity is not on that tile.
TARNVEK_API int32_t tile_remove_entity(intptr_t scene, int32_t row, int32_t col, int64_t id);

/// The number of entities on the tile `id`.
TARNVEK_API int32_t tile_rolecount(intptr_t scene, int32_t id);

/// Lists the entities on the tile `id`. `size` is the capacity of `output` (which may be null) in elements, and comes
/// back as the full length of the list. As many as fit are copied; the call fails when that is not all.
TARNVEK_API int32_t tile_rolelist(intptr_t scene, int32_t id, int64_t* output, int32_t* size);

/// The number of entities on the tiles that `rect` touches; one on several tiles counts on each. `radius` is not used.
TARNVEK_API int32_t tile_range_rolecount(intptr_t scene, cpp_rect rect, float radius);

/// Lists those entities row by row, in the manner of tile_rolelist.
TARNVEK_API int32_t tile_range_rolelist(intptr_t scene, cpp_rect rect, int64_t* output, int32_t* size);

/// Writes the start, the corners (`t` is their tile) and the end of a path that avoids the `count` `excluded` tiles,
/// as cpp_vector3 records. `size` is the capacity in bytes, and changes only on success, to the number of *points*.
/// Returns PathFoundResult flags: Success; Failure with ReachMax or OpenEmpty when the search gave up; Failure alone
/// for anything else, a bad handle included.
TARNVEK_API int32_t tile_find_path_buffer(intptr_t scene, cpp_pathfind_context context, uint8_t* buffer, int32_t* size,
                                          const int32_t* excluded, int32_t count);

/// As nav_update_agent, but UseRvo walks straight on at `maxSpeed`, nobody is separated, `triangle` is left alone, and
/// a bullet also stops off the grid and has `prevPosition` brought up to `position`. 0 on success.
TARNVEK_API int32_t tile_update_agent(intptr_t scene, cpp_rvo context, cpp_agent* agents, int32_t count,
                                      cpp_bullet* bullets, int32_t bulletCount);

// --- Plants ---

/// Bends plants away from force sources. A source is four floats: a position, and the half width of the square that it
/// reaches. A stronger push takes over at once; a weaker one is approached by `recovery` (0 to 1) per call.
///
/// An output entry is four floats, of which the last is never touched. A plant whose force changed writes it to its
/// `numVertices` entries from `start`, which `output` must hold. Returns the sum of 2 when any force changed and 1 when
/// all plants are at rest.
TARNVEK_API int32_t plant_updateforce(PlantInstance* plants, int32_t count, const float* sources, int32_t sourceCount,
                                      float* output, float strength, float recovery);

/// The same, but plant i writes output entry i alone, and a tiny force snaps to zero.
TARNVEK_API int32_t plant_updateforce_gpuinstancing(PlantInstance* plants, int32_t count, const float* sources,
                                                    int32_t sourceCount, float* output, float strength, float recovery);

// ---------------------------------------------------------------------------------------------------------------------
// Files and deflate
// ---------------------------------------------------------------------------------------------------------------------

// Every `cpp_` entry point may be called from any thread. A null text counts as empty; `result` must not be null.
//
// In a path a backslash counts as '/'. A path that holds "!/" with text on both sides names an entry of a ZIP archive,
// as in "jar:file:///data/app/base.apk!/assets/a.bytes" ("jar:" and "file://" are optional); any other names a plain
// file. An archive is opened once and stays open; one that failed to open stays failed.
//
// Three things leave as C++ exceptions rather than statuses: whatever the log callback throws, an I/O error in the
// middle of a page of a plain file, and a lack of memory other than for a whole file, an entry or inflated bytes.

/// The statuses of the reads, the copy, `cpp_zip` and `cpp_unzip`.
namespace CppStatus {
inline constexpr int32_t kOk = 0;
inline constexpr int32_t kBadLevel = 1;        ///< A compression level outside -1..9.
inline constexpr int32_t kOutOfRange = -503;   ///< A negative offset or size, or a page that ends past the end.
inline constexpr int32_t kEndedEarly = -504;   ///< The file ended before the page did.
inline constexpr int32_t kUnreadable = -511;   ///< The file, archive or entry is missing, damaged or 2 GiB or more.
inline constexpr int32_t kCannotWrite = -512;  ///< The destination of a copy was refused or could not be written.
inline constexpr int32_t kNoSource = -513;     ///< The source of a copy is missing, or is a damaged entry.
inline constexpr int32_t kBadStream = -520;    ///< No valid zlib stream, or one that inflates to 2 GiB or more.
}  // namespace CppStatus

/// Bytes handed out by a call that returned 0. The caller releases `ptr` once with `cpp_free_memory`. A call that
/// fails leaves the record untouched.
struct CppBuffer {
    uint8_t* ptr;  ///< Null when `size` is 0.
    int32_t size;
};
static_assert(sizeof(CppBuffer) == 16);

/// Flags that say what is done with the bytes read, in this order. With neither they are handed out as they are.
enum class CppFileReadMode : int32_t {
    Decompress = 1,  ///< They are one zlib stream: inflate it.
    Exor = 2,        ///< Unscramble them with the page's mask.
};

constexpr CppFileReadMode operator|(CppFileReadMode a, CppFileReadMode b) {
    return static_cast<CppFileReadMode>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

/// One page of a file or of an archive entry. `offset` and `size` count bytes before `mode` is applied.
struct PageInfo {
    int32_t offset;
    int32_t size;
    CppFileReadMode mode;
    /// For `Exor`. Bits 0-7: the value XORed in (0 for none); 8-15: the first position; 16-23: the first step, which
    /// grows by one with each position.
    int32_t mask;

    std::string ToString() const { return "fpage o:" + std::to_string(offset) + ", s:" + std::to_string(size); }
};
static_assert(sizeof(PageInfo) == 16);

/// Reads a whole file, and inflates it when `mode` has `Decompress`. Returns 0, -511 or -520; failures are logged.
TARNVEK_API int32_t cpp_read_file(const char* path, int32_t mode, CppBuffer* result);

/// Reads one page and applies its mode and mask. Returns 0, -503, -504, -511 or -520.
TARNVEK_API int32_t cpp_read_file_block(const char* path, PageInfo page, CppBuffer* result);

/// `cpp_read_file` of `root` and `name` joined with '/', except that a bad stream is not logged.
TARNVEK_API int32_t cpp_read_asset(const char* root, const char* name, int32_t mode, CppBuffer* result);

/// `cpp_read_file_block` of `root` and `name` joined with '/'.
TARNVEK_API int32_t cpp_read_asset_block(const char* root, const char* name, PageInfo page, CppBuffer* result);

/// Copies `name` from below `root` to below the plain folder `persist`, creating folders as needed. A file that is
/// there is replaced in one step, or not at all. A name with a ".." segment is refused. Returns 0, -512 or -513;
/// failures are logged.
TARNVEK_API int32_t cpp_copy_stream_persistent(const char* root, const char* persist, const char* name);

/// Stores the application's package name, which the reads do not consult. Returns 1.
TARNVEK_API int32_t cpp_set_package_name(const char* name);

/// Compresses `size` bytes (none when 0 or less) into a zlib stream. Level 0 stores, 1-5 favour speed, 6-9 and -1
/// favour size. Returns 0, or 1 for any other level.
TARNVEK_API int32_t cpp_zip(const uint8_t* data, int32_t size, int32_t level, CppBuffer* result);

/// Inflates a zlib stream, which other bytes may follow. Returns 0 or -520.
TARNVEK_API int32_t cpp_unzip(const uint8_t* data, int32_t size, CppBuffer* result);

/// Releases the `ptr` of a `CppBuffer`. Null is ignored.
TARNVEK_API void cpp_free_memory(void* pointer);

/// Sets the logger of the `cpp_`, `rectpack_` and `sensitive_` families; null turns logging off. It receives the lines
/// of `level` and above, as in "[GlobalLog][ERROR]read file a fail". Logs "game cpp started" and returns 50.
TARNVEK_API int32_t cpp_set_logger(CppLogCallback callback, int32_t level);

/// The UTC time in units of 100 microseconds since 1970.
TARNVEK_API int64_t cpp_get_cpu_tick();

/// Has no effect.
TARNVEK_API void cpp_send_message_to_native(const char* message, int32_t sync);

// ---------------------------------------------------------------------------------------------------------------------
// Rectangle packer
// ---------------------------------------------------------------------------------------------------------------------

// A packer places areas in an atlas of whole pixels, origin at the top left, y downwards. It belongs to one thread at
// a time. Handle 0 gives -1 (0 from `rectpack_getcount`) and leaves outputs untouched; a deleted handle must not be
// passed.

/// An area to place. The packer writes `status`, `x` and `y`.
struct TextureArea {
    enum Status : int32_t { Nothing = 0, Done = 1 };

    int32_t id;  ///< The caller's own.
    Status status;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};
static_assert(sizeof(TextureArea) == 24);

struct IntRect {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;

    bool operator==(const IntRect&) const = default;
};
static_assert(sizeof(IntRect) == 16);

/// The values of `rectpack_setmethod`.
enum class RectPackMethod : int32_t {
    Pack = 0,    ///< Tightest: free rectangles may overlap. Blocks given back are not merged.
    XFisrt = 1,  ///< Guillotine: the room to the right of an area keeps its full height.
    YFirst = 2,  ///< Guillotine: the room below an area keeps its full width.
    /// The first position that fits, row by row. Every call starts from an empty atlas, places `Done` areas again and
    /// ends at the first area that does not fit; it ignores padding and leaves the packer's own atlas as it is.
    InputOrder = 3,
};

/// An empty packer with the method `Pack`. `padding` is the gap kept to the right of and below each area.
TARNVEK_API intptr_t rectpack_create(int32_t width, int32_t height, int32_t padding);

/// Releases the packer. Returns 1.
TARNVEK_API int32_t rectpack_delete(intptr_t packer);

/// Starts an empty atlas of another size; the method stays. Returns 1.
TARNVEK_API int32_t rectpack_reset(intptr_t packer, int32_t width, int32_t height, int32_t padding);

/// Starts an empty atlas of the same size and padding. Returns 1.
TARNVEK_API int32_t rectpack_clear(intptr_t packer);

/// Writes the right and bottom edge of everything placed since the atlas was started, without padding. Returns 1.
TARNVEK_API int32_t rectpack_getpacksize(intptr_t packer, int32_t* width, int32_t* height);

/// Places, in order, those of the `*count` items that are not yet `Done`. One that finds no room is left untouched.
/// Returns 1 when all are placed, else 0.
TARNVEK_API int32_t rectpack_pack(intptr_t packer, TextureArea* items, const int32_t* count);

/// Gives a block back, merges it with free neighbours that share a whole side, and writes the outcome into `block`.
/// Returns 1 when it merged, else 0. Under `Pack` the block is freed unmerged and an error is logged.
TARNVEK_API int32_t rectpack_removeblock(intptr_t packer, IntRect* block);

/// Chooses a `RectPackMethod`; the atlas is kept. Once `Pack` has placed an area, the guillotine methods cut as it does
/// until the atlas is started afresh. Any other value is stored too: packing then logs an error and reserves no room.
/// Returns 1.
TARNVEK_API int32_t rectpack_setmethod(intptr_t packer, int32_t method);

/// The number of areas placed and not given back.
TARNVEK_API int32_t rectpack_getcount(intptr_t packer);

// ---------------------------------------------------------------------------------------------------------------------
// Word filter
// ---------------------------------------------------------------------------------------------------------------------

// A word list is UTF-8, optionally after a byte-order mark, with ';' between words; every other byte belongs to a word.
// A text contains a word when the word's characters occur in it in order, with anything between them. Case matters.
//
// Any number of threads may find and censor with one filter; `sensitive_exclude` and `sensitive_setmode` need it to
// themselves. With handle 0 or a disposed one, a null text, or a size of 0 or less, nothing happens.

/// Builds a filter from the word list at `path` (see `cpp_read_file`), a zlib stream when `compressed` is not 0.
/// Logs the reason and returns 0 when the list cannot be read or inflated, or is longer than 16 MiB.
TARNVEK_API intptr_t sensitive_read_file(const char* path, int32_t compressed);

/// The same from `root` and `name` joined with '/'.
TARNVEK_API intptr_t sensitive_read_asset(const char* root, const char* name, int32_t compressed);

/// The same from memory, which stays the caller's and is not needed afterwards.
TARNVEK_API intptr_t sensitive_read_mem(CppBuffer buffer, int32_t compressed);

/// Records the characters of the text. Finding and censoring do not consult them.
TARNVEK_API void sensitive_exclude(intptr_t filter, const char* text, int32_t size);

/// Returns 1 when the `size` bytes of `text` contain a listed word, else 0.
TARNVEK_API int32_t sensitive_find(intptr_t filter, const char* text, int32_t size);

/// Replaces every character that takes part in any occurrence of a listed word with one '*', in place. `*size` is the
/// length in bytes, in and out; a text that shrinks gets a zero byte at its new end.
TARNVEK_API void sensitive_censor(intptr_t filter, char* text, int32_t* size);

/// Stores a mode, 2 at first. Finding and censoring do not consult it.
TARNVEK_API void sensitive_setmode(intptr_t filter, int32_t value);

/// Releases the filter.
TARNVEK_API void sensitive_dispose(intptr_t filter);
