/*
 * Copies navigation records field by field between the framework's types and the native ones, and
 * turns flag values into text. Larger records convert their positions through the vector
 * functions, so the rule that `t` leaves as -1 holds for them too. Nothing here keeps state.
 */
#include "framework/foundation/bindings/nav_records.h"

#include <fmt/core.h>

namespace keln {

cpp_vector3 ToCpp(Vector3 vector) { return {vector.x, vector.y, vector.z, -1}; }

Vector3 FromCpp(const cpp_vector3& vector) { return {vector.x, vector.y, vector.z}; }

cpp_pathfind_context ToCpp(const PathFindContext& context) {
    return {ToCpp(context.source), ToCpp(context.destiny), context.radius, context.loopAdd};
}

cpp_location_info ToCpp(const NavLocationInfo& info) {
    // The initializer is positional: the native record has passable before layer, the reverse of
    // `NavLocationInfo`.
    return {ToCpp(info.pos), info.triangle, static_cast<int16_t>(info.passable ? 1 : 0), info.layer};
}

NavLocationInfo FromCpp(const cpp_location_info& info) {
    return {FromCpp(info.pos), info.triangle, info.layer, info.passable != 0};
}

cpp_rect ToCpp(const Rect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

Rect FromCpp(const cpp_rect& rect) { return {rect.x, rect.y, rect.w, rect.h}; }

std::string FlagNames(int32_t value, std::initializer_list<std::pair<int32_t, const char*>> names) {
    if (value == 0) return "0";
    std::string text;
    int32_t named = 0;
    for (const auto& [bit, name] : names) {
        if ((value & bit) == 0) continue;
        named |= bit;
        if (!text.empty()) text += ", ";
        text += name;
    }
    // With names for 1 and 2, a value of 3 lists both, while 5 leaves bit 4 unnamed, so the
    // collected text is dropped and "5" comes back.
    return named == value ? text : std::to_string(value);
}

std::string PhysicStatus::ToString() const {
    return fmt::format("physic: {0}", FlagNames(_mode, {{PhysicMode::UseGravity, "UseGravity"},
                                                        {PhysicMode::UseGeometry, "UseGeometry"},
                                                        {PhysicMode::UseCollide, "UseCollide"},
                                                        {PhysicMode::UseRvo, "UseRvo"}}));
}

}  // namespace keln
