// The navigation engine's entry points, records and paths, as scripts see them. Scripts hold no native memory, so
// the entry points that take pointers are registered in a script form: a record that the call may rewrite comes back
// as a further result, and a buffer is given by its capacity and comes back as bytes.

#include <algorithm>
#include <tuple>
#include <vector>

#include "framework/foundation/bindings/nav_dll.h"
#include "framework/foundation/bindings/nav_path.h"
#include "framework/foundation/bindings/nav_records.h"
#include "framework/foundation/register_types.h"
#include "framework/foundation/serialize/byte_reader.h"
#include "platform/reflect/registration.h"

namespace keln {
namespace {

using Position = std::tuple<int32_t, cpp_vector3>;
using Buffer = std::tuple<int32_t, Bytes, int32_t>;

// Turns an entry point that takes a position by pointer into a plain function for scripts. The
// entry point is a template argument, so each one gets a function of its own with no pointer
// parameter, and one whose signature does not fit fails to compile.
template <int32_t (*Call)(intptr_t, cpp_vector3*)>
Position AtPosition(intptr_t scene, cpp_vector3 pos) {
    // The call works on this function's own copy of pos, so it has to finish before pos is put
    // into the result. The status is passed on without being looked at: whatever it says, the
    // script also gets pos as the call left it.
    const int32_t status = Call(scene, &pos);
    return {status, pos};
}

// As `AtPosition`, for calls with a second vector. Only the first goes by pointer, so `other` is
// pure input and is not part of the result.
template <int32_t (*Call)(intptr_t, cpp_vector3*, cpp_vector3)>
Position Towards(intptr_t scene, cpp_vector3 pos, cpp_vector3 other) {
    const int32_t status = Call(scene, &pos, other);
    return {status, pos};
}

// The form with a radius after the second vector. The radius is passed on as given, with no range
// check here.
template <int32_t (*Call)(intptr_t, cpp_vector3*, cpp_vector3, float)>
Position TowardsWithin(intptr_t scene, cpp_vector3 pos, cpp_vector3 other, float radius) {
    const int32_t status = Call(scene, &pos, other, radius);
    return {status, pos};
}

// Radius comes before length, as in the native signature. Both are floats, so swapping them would
// still compile.
template <int32_t (*Call)(intptr_t, cpp_vector3*, cpp_vector3, float, float)>
Position Sweep(intptr_t scene, cpp_vector3 pos, cpp_vector3 dir, float radius, float length) {
    const int32_t status = Call(scene, &pos, dir, radius, length);
    return {status, pos};
}

// Here the native signature has the radius ahead of the position, and the script form keeps that
// order, unlike `TowardsWithin`.
template <int32_t (*Call)(intptr_t, float, cpp_vector3*)>
Position Nearest(intptr_t scene, float radius, cpp_vector3 pos) {
    const int32_t status = Call(scene, radius, &pos);
    return {status, pos};
}

template <int32_t (*Call)(intptr_t, cpp_location_info*)>
std::tuple<int32_t, cpp_location_info> Locate(intptr_t scene, cpp_location_info info) {
    // The whole record goes in and comes back, so a field that the call does not write returns
    // with the value the script gave it.
    const int32_t status = Call(scene, &info);
    return {status, info};
}

// Replaces the native pointer and count with one list, so the count cannot disagree with the data.
// An empty list gives a count of 0, and its pointer must not be read.
template <int32_t (*Call)(intptr_t, const int32_t*, int32_t, int16_t)>
int32_t ModeOfList(intptr_t scene, std::vector<int32_t> ids, int16_t mode) {
    return Call(scene, ids.data(), static_cast<int32_t>(ids.size()), mode);
}

// Returns the scene as a plain integer, which scripts hand back to the other entry points,
// together with the bounds that the call reports. The bounds are converted to the framework's
// `Rect`, so w and h arrive as width and height.
template <intptr_t (*Call)(const uint8_t*, int32_t, cpp_rect*)>
std::tuple<intptr_t, Rect> InitScene(Bytes data) {
    // Zeroed first, so the script gets an empty rectangle and not stray memory if the call writes
    // no bounds.
    cpp_rect bounds{};
    const intptr_t scene = Call(data.data(), static_cast<int32_t>(data.size()), &bounds);
    return {scene, FromCpp(bounds)};
}

/// The first `size` bytes of a buffer of `capacity`, once the call has said how many it wrote.
Bytes Written(Bytes buffer, int32_t size) {
    // The reported size is not trusted as an index. With a capacity of 100, a size of 40 keeps 40
    // bytes, -1 keeps none and 300 keeps all 100; the buffer never grows. The clamp is done in 64
    // bits so that the buffer's length is not narrowed.
    buffer.resize(static_cast<size_t>(std::clamp<int64_t>(size, 0, static_cast<int64_t>(buffer.size()))));
    return buffer;
}

// Serves the path searches of both the nav and the tile family. The result is the status, the
// bytes cut to what was written, and the size exactly as the call left it, which lets a script
// compare it with the capacity it asked for.
template <int32_t (*Call)(intptr_t, cpp_pathfind_context, uint8_t*, int32_t*, const int32_t*, int32_t)>
Buffer FindPath(intptr_t scene, cpp_pathfind_context context, int32_t capacity, std::vector<int32_t> excluded) {
    // A negative capacity becomes 0; cast straight to size_t, it would turn into a huge
    // allocation.
    Bytes buffer(static_cast<size_t>(std::max(capacity, 0)));
    // An in-out value: it tells the call how much room there is, and afterwards holds what the
    // call reports.
    int32_t size = static_cast<int32_t>(buffer.size());
    // No exclusions go out as a null pointer with a count of 0, because `data()` of an empty
    // vector may or may not be null.
    const int32_t status = Call(scene, context, buffer.data(), &size, excluded.empty() ? nullptr : excluded.data(),
                                static_cast<int32_t>(excluded.size()));
    return {status, Written(std::move(buffer), size), size};
}

// Agents and bullets are taken by value and stepped in place, so the script's results are new
// lists and it must carry on with those. Both lists keep their length and order, since the call
// gets only pointers to the elements and their counts.
template <int32_t (*Call)(intptr_t, cpp_rvo, cpp_agent*, int32_t, cpp_bullet*, int32_t)>
std::tuple<int32_t, std::vector<cpp_agent>, std::vector<cpp_bullet>> StepAgents(intptr_t scene, cpp_rvo rvo,
                                                                                std::vector<cpp_agent> agents,
                                                                                std::vector<cpp_bullet> bullets) {
    const int32_t status = Call(scene, rvo, agents.data(), static_cast<int32_t>(agents.size()), bullets.data(),
                                static_cast<int32_t>(bullets.size()));
    // The vectors are moved into the result, which spares a second copy of every element after the
    // call.
    return {status, std::move(agents), std::move(bullets)};
}

// Plants and forces are rewritten in place and returned; colliders are input only. The result
// holds the status first, then the plants, then the forces.
template <int32_t (*Call)(PlantInstance*, int32_t, const float*, int32_t, float*, float, float)>
std::tuple<int32_t, std::vector<PlantInstance>, std::vector<float>> BendPlants(std::vector<PlantInstance> plants,
                                                                               std::vector<float> colliders,
                                                                               std::vector<float> forces,
                                                                               float force_mul, float lerp) {
    // Colliders are a flat list with four floats to each, and the call wants the number of
    // colliders. Twelve floats give 3; fourteen also give 3, and the last two are left out.
    const int32_t status = Call(plants.data(), static_cast<int32_t>(plants.size()), colliders.data(),
                                static_cast<int32_t>(colliders.size() / 4), forces.data(), force_mul, lerp);
    return {status, std::move(plants), std::move(forces)};
}

// Cuts a list of ids to the reported count by the same clamp as `Written`. With room for 10, a
// size of 4 keeps four ids and 25 keeps ten. Unlike the byte buffers, the raw size is not
// returned, so a script sees only the length of the list.
std::tuple<int32_t, std::vector<int64_t>> RoleList(int32_t status, std::vector<int64_t> list, int32_t size) {
    list.resize(static_cast<size_t>(std::clamp<int64_t>(size, 0, static_cast<int64_t>(list.size()))));
    return {status, std::move(list)};
}

// Registers the native records field by field, under their native names, so that scripts can build
// arguments and read results without a conversion. The constructors matter most: they set the
// values that a script gets when it fills in only some fields.
void RegisterNativeRecords(Module& module) {
    RegisterClass<cpp_vector3>(module, "keln.cpp_vector3")
        .Constructor([](float x, float y, float z, std::optional<int32_t> t) {
            // A script may leave out t, and -1 then stands for no triangle hint, the same value
            // that `ToCpp` writes. A default of 0 would differ from what converted vectors carry.
            return cpp_vector3{x, y, z, t.value_or(-1)};
        })
        .Field("x", &cpp_vector3::x)
        .Field("y", &cpp_vector3::y)
        .Field("z", &cpp_vector3::z)
        .Field("t", &cpp_vector3::t);
    RegisterClass<cpp_rect>(module, "keln.cpp_rect")
        .Constructor([](float x, float y, float w, float h) {
            return cpp_rect{x, y, w, h};
        })
        .Field("x", &cpp_rect::x)
        .Field("y", &cpp_rect::y)
        .Field("w", &cpp_rect::w)
        .Field("h", &cpp_rect::h);
    RegisterClass<cpp_location_info>(module, "keln.cpp_location_info")
        .Constructor([] {
            // Starts with no triangle hint, triangle -1, not passable and layer -1. This differs
            // from a new `NavLocationInfo`, whose triangle and layer start at 0, so converting one
            // of those does not give the same record.
            return cpp_location_info{{0, 0, 0, -1}, -1, 0, -1};
        })
        .Field("pos", &cpp_location_info::pos)
        .Field("triangle", &cpp_location_info::triangle)
        .Field("passable", &cpp_location_info::passable)
        .Field("layer", &cpp_location_info::layer);
    RegisterClass<cpp_pathfind_context>(module, "keln.cpp_pathfind_context")
        .Constructor([] {
            // Both end points start with t at -1, matching what `PathFindContext` gives through
            // `ToCpp`. The radius and loopAdd start at 0.
            return cpp_pathfind_context{{0, 0, 0, -1}, {0, 0, 0, -1}, 0, 0};
        })
        .Field("src", &cpp_pathfind_context::src)
        .Field("dst", &cpp_pathfind_context::dst)
        .Field("radius", &cpp_pathfind_context::radius)
        .Field("loopAdd", &cpp_pathfind_context::loopAdd);
    // The mode field takes the bits that `PhysicStatus::ToShort` returns, so a script can set the
    // flags by name there and then assign the number here.
    RegisterClass<cpp_agent>(module, "keln.cpp_agent")
        .Constructor([] { return cpp_agent{}; })
        .Field("id", &cpp_agent::id)
        .Field("triangle", &cpp_agent::triangle)
        .Field("weight", &cpp_agent::weight)
        .Field("radius", &cpp_agent::radius)
        .Field("maxSpeed", &cpp_agent::maxSpeed)
        .Field("mode", &cpp_agent::mode)
        .Field("pos", &cpp_agent::pos)
        .Field("velocity", &cpp_agent::velocity)
        .Field("prefVelocity", &cpp_agent::prefVelocity)
        .Field("neighborDistance", &cpp_agent::neighborDistance)
        .Field("timeHorizon", &cpp_agent::timeHorizon)
        .Field("timeHorizonObst", &cpp_agent::timeHorizonObst)
        .Field("obstDistance", &cpp_agent::obstDistance);
    RegisterClass<cpp_bullet>(module, "keln.cpp_bullet")
        .Constructor([] { return cpp_bullet{}; })
        .Field("id", &cpp_bullet::id)
        .Field("triangle", &cpp_bullet::triangle)
        .Field("useGravity", &cpp_bullet::useGravity)
        .Field("useCollide", &cpp_bullet::useCollide)
        .Field("stopped", &cpp_bullet::stopped)
        .Field("prevPosition", &cpp_bullet::prevPosition)
        .Field("position", &cpp_bullet::position);
    RegisterClass<cpp_rvo>(module, "keln.cpp_rvo")
        .Constructor([](float delta) { return cpp_rvo{delta}; })
        .Field("delta", &cpp_rvo::delta);
    RegisterClass<tile_info>(module, "keln.tile_info")
        .Constructor([] { return tile_info{}; })
        .Field("col", &tile_info::col)
        .Field("row", &tile_info::row)
        .Field("size", &tile_info::size)
        .Field("dcost", &tile_info::dcost);
    // The native position and force are float arrays, so they are offered as `Vector3` properties
    // in place of fields. The getters build a new vector each time: changing x on the returned
    // vector does not reach the plant, and a script has to assign the whole vector back.
    RegisterClass<PlantInstance>(module, "keln.PlantInstance")
        .Constructor([] { return PlantInstance{}; })
        .Property(
            "position",
            [](const PlantInstance& plant) { return Vector3(plant.position[0], plant.position[1], plant.position[2]); },
            [](PlantInstance& plant, Vector3 v) {
                // Writes the first three array elements from a temporary tuple that holds copies
                // of x, y and z.
                std::tie(plant.position[0], plant.position[1], plant.position[2]) = std::tuple(v.x, v.y, v.z);
            })
        .Property(
            "force", [](const PlantInstance& plant) { return Vector3(plant.force[0], plant.force[1], plant.force[2]); },
            [](PlantInstance& plant, Vector3 v) {
                std::tie(plant.force[0], plant.force[1], plant.force[2]) = std::tuple(v.x, v.y, v.z);
            })
        .Field("start", &PlantInstance::start)
        .Field("numVertices", &PlantInstance::numVertices);
    // Registered in the flags style because the values are bits that combine in one mode, as
    // `PhysicStatus` holds them.
    RegisterEnum<PhysicMode::Bits>(module, "keln.PhysicMode",
                                   {{"UseGravity", PhysicMode::UseGravity},
                                    {"UseGeometry", PhysicMode::UseGeometry},
                                    {"UseCollide", PhysicMode::UseCollide},
                                    {"UseRvo", PhysicMode::UseRvo}},
                                   EnumStyle::Flags);
}

// Registers the framework's own records, with the conversions as methods on them. Each conversion
// is wrapped in a lambda because `ToCpp` and `FromCpp` are overloaded, and the argument type of
// the lambda picks the overload.
void RegisterFrameworkRecords(Module& module) {
    RegisterClass<PathFindContext>(module, "keln.PathFindContext")
        .Constructor<>()
        .Field("source", &PathFindContext::source)
        .Field("destiny", &PathFindContext::destiny)
        .Field("radius", &PathFindContext::radius)
        .Field("loopAdd", &PathFindContext::loopAdd)
        .Method("ToCpp", [](const PathFindContext& context) { return ToCpp(context); });
    // `FromCpp` is static because it makes a new record from a native one. Going there and back
    // keeps triangle, layer and passable, but the t of the position is lost and becomes -1.
    RegisterClass<NavLocationInfo>(module, "keln.NavLocationInfo")
        .Constructor<>()
        .Field("pos", &NavLocationInfo::pos)
        .Field("triangle", &NavLocationInfo::triangle)
        .Field("layer", &NavLocationInfo::layer)
        .Field("passable", &NavLocationInfo::passable)
        .Method("ToCpp", [](const NavLocationInfo& info) { return ToCpp(info); })
        .StaticMethod("FromCpp", [](const cpp_location_info& info) { return FromCpp(info); });
    // The mode may be left out, which gives a status with no bits set. The four properties read
    // and write single bits of one number, so setting one leaves the others, and bits without a
    // name, as they were.
    RegisterClass<PhysicStatus>(module, "keln.PhysicStatus")
        .Constructor([](std::optional<int32_t> mode) { return PhysicStatus(mode.value_or(0)); })
        .Property("useGravity", &PhysicStatus::useGravity, &PhysicStatus::setUseGravity)
        .Property("useGeometry", &PhysicStatus::useGeometry, &PhysicStatus::setUseGeometry)
        .Property("useCollide", &PhysicStatus::useCollide, &PhysicStatus::setUseCollide)
        .Property("useRvo", &PhysicStatus::useRvo, &PhysicStatus::setUseRvo)
        .Method("ToInt", &PhysicStatus::ToInt)
        .Method("ToShort", &PhysicStatus::ToShort)
        .Method("ToString", &PhysicStatus::ToString)
        .Method("Equals", [](const PhysicStatus& a, const PhysicStatus& b) { return a == b; });
    // Vectors and rectangles get their conversions from a static class, while the two records
    // above carry their own. The rectangle versions have separate names, so a script chooses by
    // name and not by argument type.
    RegisterStatic(module, "keln.NavConvert")
        .StaticMethod("ToCpp", [](Vector3 v) { return ToCpp(v); })
        .StaticMethod("FromCpp", [](const cpp_vector3& v) { return FromCpp(v); })
        .StaticMethod("RectToCpp", [](const Rect& rect) { return ToCpp(rect); })
        .StaticMethod("RectFromCpp", [](const cpp_rect& rect) { return FromCpp(rect); });
}

// Registers the path types. Several native methods fill an object or a reference given by the
// caller; the lambdas here turn those into returned values.
void RegisterPaths(Module& module) {
    // Mask has a getter and no setter, so scripts can read it but not assign it. The same goes for
    // hasPreset, hasAnim and hasEnd on `PathPoint`.
    RegisterClass<PathPointAnim>(module, "keln.PathPoint.Anim")
        .Constructor<>()
        .Field("set", &PathPointAnim::set)
        .Field("phase", &PathPointAnim::phase)
        .Field("duration", &PathPointAnim::duration)
        .Field("move", &PathPointAnim::move)
        .Property("mask", &PathPointAnim::mask)
        .Method("Equals", [](const PathPointAnim& a, const PathPointAnim& b) { return a == b; });
    RegisterClass<PathPoint>(module, "keln.PathPoint")
        .Constructor<>()
        .Field("x", &PathPoint::x)
        .Field("y", &PathPoint::y)
        .Field("z", &PathPoint::z)
        .Field("hasAnimSet", &PathPoint::hasAnimSet)
        .Field("block", &PathPoint::block)
        .Field("begin", &PathPoint::begin)
        .Field("anim", &PathPoint::anim)
        .Field("end", &PathPoint::end)
        .Property("hasPreset", &PathPoint::hasPreset)
        .Property("hasAnim", &PathPoint::hasAnim)
        .Property("hasEnd", &PathPoint::hasEnd)
        .Method("ToVec3", &PathPoint::ToVec3)
        .Method("Set", &PathPoint::Set)
        .Method("ToString", &PathPoint::ToString)
        .StaticMethod("Read",
                      [](IByteReader& reader) {
                          // The member `Read` fills an existing point; the script form makes a
                          // fresh one, fills it from the reader and returns it. Points read one
                          // after another therefore never share an object.
                          PathPoint point;
                          point.Read(reader);
                          return point;
                      })
        .StaticProperty("defaultAnim", [] { return PathPoint::defaultAnim; });
    RegisterClass<NavCppPath>(module, "keln.NavCppPath")
        .Constructor<>()
        .Field("jumpId", &NavCppPath::jumpId)
        .Field("type", &NavCppPath::type)
        .Field("srcLayer", &NavCppPath::srcLayer)
        .Field("dstLayer", &NavCppPath::dstLayer)
        .Field("paths", &NavCppPath::paths)
        .Method("GetWaypoints", [](NavCppPath& path) { return path.GetWaypoints(); })
        .Method("GetWaypoint",
                [](const NavCppPath& path, std::vector<Vector3> to) {
                    // The list is a copy, handed to the native method and then returned. A script
                    // must use the returned list, as the one it passed in is not changed.
                    path.GetWaypoint(to);
                    return to;
                })
        .Method("GetNextPoint",
                [](const NavCppPath& path, Vector3 start) {
                    // The point that the method gives through its second argument becomes a second
                    // result. A script should look at found first: when it is false, next is only
                    // what the method left in it.
                    Vector3 next;
                    const bool found = path.GetNextPoint(start, next);
                    return std::tuple(found, next);
                })
        .Method("Destiny", &NavCppPath::Destiny)
        .Method("multiple", &NavCppPath::multiple)
        .StaticMethod("ReadPathBuffer", [](IByteReader& reader) { return NavCppPath::ReadPathBuffer(reader); });
    // Names `NavCppPath` as its base, so jumpId, type, the layers, paths and the waypoint methods
    // are not listed again. Only what the jump path adds is registered here.
    RegisterClass<NavCppJumPath, NavCppPath>(module, "keln.NavCppJumPath")
        .Constructor<>()
        .Field("pathId", &NavCppJumPath::pathId)
        .Field("dir", &NavCppJumPath::dir)
        .Method("IsSame",
                [](const NavCppJumPath& path, std::shared_ptr<NavCppJumPath> to) { return path.IsSame(to.get()); })
        .Method("Clone", &NavCppJumPath::Clone)
        .Method("SetHead",
                [](std::shared_ptr<NavCppJumPath> path, Vector3 v) {
                    // Changes the path in place and returns the same shared object, not a copy, so
                    // calls can be chained. A script that needs the old head has to call Clone
                    // first.
                    path->SetHead(v);
                    return path;
                })
        .StaticMethod("ReadJumpPathBuffer", [](IByteReader& reader, int32_t id, int32_t size) {
            return NavCppJumPath::ReadJumpPathBuffer(reader, id, size);
        });
}

// Registers the entry points under their native names. Those without pointer parameters are
// registered as they are; the others go through the templates above, chosen by signature, so the
// nav and tile versions of a call give results of the same shape. Scenes travel as integers: a
// script keeps the one it got from an init or create call and passes it first.
void RegisterNavDll(Module& module) {
    // Start is registered twice, once for each form of the call, so the log level may be left out
    // and `NavDll` then applies its own choice.
    RegisterStatic(module, "keln.NavDll")
        .StaticMethod("Start", [] { NavDll::Start(); })
        .StaticMethod("Start", [](int32_t logLevel) { NavDll::Start(logLevel); })
        .StaticMethod("SetLogLevel", &NavDll::SetLogLevel)
        .StaticMethod("print_string", [](const std::string& s, int32_t type) { NavDll::print_string(s.c_str(), type); })
        .StaticMethod("AnimHash", &NavDll::AnimHash)
        .StaticMethod("nav_anim_hash", [](const std::string& text,
                                          int32_t length) { return NavDll::nav_anim_hash(text.c_str(), length); })
        .StaticMethod("nav_init_scene", &InitScene<&NavDll::nav_init_scene>)
        .StaticMethod("nav_create_scene", &NavDll::nav_create_scene)
        .StaticMethod("nav_remove_scene", &NavDll::nav_remove_scene)
        .StaticMethod("nav_set_name",
                      [](intptr_t scene, const std::string& name) { NavDll::nav_set_name(scene, name.c_str()); })
        .StaticMethod("nav_set_pmode", &NavDll::nav_set_pmode)
        .StaticMethod("nav_height_map", &NavDll::nav_height_map)
        .StaticMethod("nav_get_triangle_under_pos", &AtPosition<&NavDll::nav_get_triangle_under_pos>)
        .StaticMethod("nav_get_passable", &NavDll::nav_get_passable)
        .StaticMethod("nav_get_height", &AtPosition<&NavDll::nav_get_height>)
        .StaticMethod("nav_get_normal", &AtPosition<&NavDll::nav_get_normal>)
        .StaticMethod("nav_get_location_info", &Locate<&NavDll::nav_get_location_info>)
        .StaticMethod("nav_set_terrain_mode", &NavDll::nav_set_terrain_mode)
        .StaticMethod("nav_set_terrain_mode_list", &ModeOfList<&NavDll::nav_set_terrain_mode_list>)
        .StaticMethod("nav_set_jump_path_policy", &NavDll::nav_set_jump_path_policy)
        .StaticMethod("nav_get_nearest_passable_position", &Nearest<&NavDll::nav_get_nearest_passable_position>)
        .StaticMethod("nav_raycast", &Towards<&NavDll::nav_raycast>)
        .StaticMethod("nav_blockray", &TowardsWithin<&NavDll::nav_blockray>)
        .StaticMethod("nav_pushcast", &Sweep<&NavDll::nav_pushcast>)
        .StaticMethod("nav_screen_passable", &TowardsWithin<&NavDll::nav_screen_passable>)
        .StaticMethod("nav_find_camera_position", &Towards<&NavDll::nav_find_camera_position>)
        .StaticMethod("plant_updateforce", &BendPlants<&NavDll::plant_updateforce>)
        .StaticMethod("plant_updateforce_gpuinstancing", &BendPlants<&NavDll::plant_updateforce_gpuinstancing>)
        .StaticMethod("nav_find_path_buffer", &FindPath<&NavDll::nav_find_path_buffer>)
        .StaticMethod("nav_find_jump_path_buffer",
                      [](intptr_t scene, cpp_vector3 position, int32_t prevPath, int32_t prevDir, int32_t capacity) {
                          // Same capacity rule as in `FindPath`: a negative value gives an empty
                          // buffer, and size starts as the room available.
                          Bytes buffer(static_cast<size_t>(std::max(capacity, 0)));
                          int32_t size = static_cast<int32_t>(buffer.size());
                          // The previous path and direction are in-out: the addresses are those of
                          // the lambda's own parameters, so what the call writes there is seen
                          // only through the result.
                          const int32_t status = NavDll::nav_find_jump_path_buffer(scene, position, &prevPath, &prevDir,
                                                                                   buffer.data(), &size);
                          // Five results in a fixed order: status, path, direction, bytes and
                          // size. A script can pass the returned path and direction into its next
                          // call. Size is handed to `Written` by value, so the last result is
                          // still the number as reported.
                          return std::tuple(status, prevPath, prevDir, Written(std::move(buffer), size), size);
                      })
        .StaticMethod("nav_get_jump_path_buffer",
                      [](intptr_t scene, int32_t path_id, int16_t dir, int32_t capacity) -> Buffer {
                          // The return type of this lambda has to be spelled out, because a braced
                          // list gives the compiler nothing to deduce a tuple from.
                          Bytes buffer(static_cast<size_t>(std::max(capacity, 0)));
                          int32_t size = static_cast<int32_t>(buffer.size());
                          const int32_t status =
                              NavDll::nav_get_jump_path_buffer(scene, path_id, dir, buffer.data(), &size);
                          return {status, Written(std::move(buffer), size), size};
                      })
        .StaticMethod("nav_update_agent", &StepAgents<&NavDll::nav_update_agent>)
        .StaticMethod("tile_init_scene", &InitScene<&NavDll::tile_init_scene>)
        .StaticMethod("tile_remove_scene", &NavDll::tile_remove_scene)
        .StaticMethod("tile_raycast", &Towards<&NavDll::tile_raycast>)
        .StaticMethod("tile_pushcast", &Sweep<&NavDll::tile_pushcast>)
        .StaticMethod("tile_blockray", &TowardsWithin<&NavDll::tile_blockray>)
        .StaticMethod("tile_screen_passable", &TowardsWithin<&NavDll::tile_screen_passable>)
        .StaticMethod("tile_get_tile_under_pos", &AtPosition<&NavDll::tile_get_tile_under_pos>)
        .StaticMethod("tile_get_passable", &NavDll::tile_get_passable)
        .StaticMethod("tile_get_nearest_passable_position", &Nearest<&NavDll::tile_get_nearest_passable_position>)
        .StaticMethod("tile_set_terrain_mode", &NavDll::tile_set_terrain_mode)
        .StaticMethod("tile_set_terrain_mode_list", &ModeOfList<&NavDll::tile_set_terrain_mode_list>)
        .StaticMethod("tile_get_location_info", &Locate<&NavDll::tile_get_location_info>)
        .StaticMethod("tile_range_rolecount", &NavDll::tile_range_rolecount)
        .StaticMethod("tile_range_rolelist",
                      [](intptr_t scene, cpp_rect rect, int32_t capacity) {
                          // Capacity counts ids here, not bytes: 10 makes room for ten 64-bit
                          // values. The size passed to the call is in the same unit.
                          std::vector<int64_t> list(static_cast<size_t>(std::max(capacity, 0)));
                          int32_t size = static_cast<int32_t>(list.size());
                          const int32_t status = NavDll::tile_range_rolelist(scene, rect, list.data(), &size);
                          return RoleList(status, std::move(list), size);
                      })
        .StaticMethod("tile_rolecount", &NavDll::tile_rolecount)
        .StaticMethod("tile_rolelist",
                      [](intptr_t scene, int32_t tileId, int32_t capacity) {
                          // The same exchange as for a rectangle, but for one tile. The list is
                          // allocated at full capacity before the call, since the call can only
                          // write into elements that already exist.
                          std::vector<int64_t> list(static_cast<size_t>(std::max(capacity, 0)));
                          int32_t size = static_cast<int32_t>(list.size());
                          const int32_t status = NavDll::tile_rolelist(scene, tileId, list.data(), &size);
                          return RoleList(status, std::move(list), size);
                      })
        .StaticMethod("tile_map_info",
                      [](intptr_t scene) {
                          // Cleared first, so a call that writes nothing still gives the script a
                          // defined record next to its status.
                          tile_info info{};
                          const int32_t status = NavDll::tile_map_info(scene, &info);
                          return std::tuple(status, info);
                      })
        .StaticMethod("tile_insert_entity", &NavDll::tile_insert_entity)
        .StaticMethod("tile_remove_entity", &NavDll::tile_remove_entity)
        .StaticMethod("tile_find_path_buffer", &FindPath<&NavDll::tile_find_path_buffer>)
        .StaticMethod("tile_update_agent", &StepAgents<&NavDll::tile_update_agent>);
}

}  // namespace

// The one function here with external linkage; the rest sits in an unnamed namespace. Records and
// paths are registered before the entry points whose signatures use them, such as
// `cpp_pathfind_context` for the path searches, and native records before the framework records
// that convert to them.
void RegisterNavigationTypes(Module& module) {
    RegisterNativeRecords(module);
    RegisterFrameworkRecords(module);
    RegisterPaths(module);
    RegisterNavDll(module);
}

}  // namespace keln
