#pragma once

#include <string>

#include "framework/foundation/vocabulary.h"
#include "native/tarnvek.h"
#include "platform/math/rect.h"
#include "platform/math/vector.h"

// The framework's forms of the records that cross the navigation entry points, and exact copies between the two.

namespace keln {

/// A path request.
struct PathFindContext {
    Vector3 source;
    Vector3 destiny;
    float radius = 0;
    int32_t loopAdd = 0;
};

/// A location answer.
struct NavLocationInfo {
    Vector3 pos;
    int32_t triangle = 0;
    int16_t layer = 0;
    bool passable = false;
};

/// The conversions never carry a triangle hint: `t` goes out as -1 and is dropped on the way in.
cpp_vector3 ToCpp(Vector3 vector);
Vector3 FromCpp(const cpp_vector3& vector);
cpp_pathfind_context ToCpp(const PathFindContext& context);
cpp_location_info ToCpp(const NavLocationInfo& info);
NavLocationInfo FromCpp(const cpp_location_info& info);
/// x, y, width, height; the native names are w and h.
cpp_rect ToCpp(const Rect& rect);
Rect FromCpp(const cpp_rect& rect);

/// The physics bits of an agent, with a bool for each.
struct PhysicStatus {
    PhysicMode::Bits _mode{};

    PhysicStatus() = default;
    explicit PhysicStatus(int32_t mode) : _mode(static_cast<PhysicMode::Bits>(mode)) {}

    bool useGravity() const { return Has(PhysicMode::UseGravity); }
    bool useGeometry() const { return Has(PhysicMode::UseGeometry); }
    bool useCollide() const { return Has(PhysicMode::UseCollide); }
    bool useRvo() const { return Has(PhysicMode::UseRvo); }
    void setUseGravity(bool on) { Set(PhysicMode::UseGravity, on); }
    void setUseGeometry(bool on) { Set(PhysicMode::UseGeometry, on); }
    void setUseCollide(bool on) { Set(PhysicMode::UseCollide, on); }
    void setUseRvo(bool on) { Set(PhysicMode::UseRvo, on); }

    int32_t ToInt() const { return _mode; }
    /// The low 16 bits, as `cpp_agent.mode` holds them.
    int16_t ToShort() const { return static_cast<int16_t>(_mode); }

    /// "physic: UseGravity, UseRvo"; "physic: 0" for none, and the number for bits without a name.
    std::string ToString() const;

    bool operator==(const PhysicStatus&) const = default;

private:
    bool Has(PhysicMode::Bits bit) const { return (_mode & bit) != 0; }
    void Set(PhysicMode::Bits bit, bool on) { _mode = static_cast<PhysicMode::Bits>(on ? _mode | bit : _mode & ~bit); }
};

/// The flag names of a mode joined by ", ", as the framework writes flags; "0" for none, and the number itself when
/// it has bits without a name.
std::string FlagNames(int32_t value, std::initializer_list<std::pair<int32_t, const char*>> names);

}  // namespace keln
