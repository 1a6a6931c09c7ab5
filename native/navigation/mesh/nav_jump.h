#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "native/navigation/geometry/nav_tri.h"

namespace tarnvek {

/// The animations played at one point of a jump link: on arriving, while moving and on leaving. The engine only
/// carries them from the file to the path buffers.
struct NavAnimSet {
    struct Slot {
        int32_t hash = 0;
        int32_t mode = 0;
        float duration = 0;
        bool loop = false;
    };

    bool enabled = false;
    std::array<Slot, 3> slots;
};

/// A point of a jump link or of a path.
struct NavPoint {
    NVec pos;
    /// Owned by the mesh. Null on walking points.
    const NavAnimSet* anim = nullptr;
};

/// A link between two distant triangles, owned by the mesh. Direction 0 is file order; any other is the reverse.
struct NavJump {
    enum Policy : int32_t { Forward = 1, Backward = 2 };

    bool Allows(int32_t direction) const { return policy & (direction == 0 ? Forward : Backward); }
    const std::vector<NavPoint>& Points(int32_t direction) const { return direction == 0 ? forward : backward; }
    const NavTri* Departure(int32_t direction) const { return direction == 0 ? start : end; }
    const NavTri* Arrival(int32_t direction) const { return direction == 0 ? end : start; }
    int16_t DepartureTag(int32_t direction) const { return direction == 0 ? from : to; }
    int16_t ArrivalTag(int32_t direction) const { return direction == 0 ? to : from; }

    int32_t id = 0;
    int32_t type = 0;
    int32_t policy = 0;
    int16_t from = 0, to = 0;
    /// Half the width of the square around a take-off point that captures a walker.
    double radius = 0;
    std::vector<NavPoint> forward, backward;
    /// The triangles under the first and the last forward point, or null.
    const NavTri* start = nullptr;
    const NavTri* end = nullptr;
};

/// A jump link, taken one way.
struct JumpRoute {
    const NavJump* jump = nullptr;
    int32_t direction = 0;
};

}  // namespace tarnvek
