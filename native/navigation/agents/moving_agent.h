#pragma once

#include <cstdint>
#include <span>

#include "native/navigation/geometry/flat_box.h"
#include "native/navigation/geometry/nvec.h"
#include "native/tarnvek.h"

namespace tarnvek::Nav {

/// An agent during one step, in double precision.
struct MovingAgent {
    void Reset(const cpp_agent& record);
    void WriteBack(cpp_agent& record) const;

    bool Has(PhysicMode::Bits bit) const { return data.mode & bit; }
    FlatBox Square() const { return FlatBox::Around(pos, data.radius); }

    cpp_agent data;
    NVec pos, velocity, preferred;
    /// 1 when it was pushed back onto the mesh, and from how many layers higher.
    int16_t collided, layer;

    /// Kept by the agent tree: the node that holds it (or -1) and its neighbours in that node's list.
    int32_t node;
    MovingAgent* previous;
    MovingAgent* next;
};

/// Working copies of the records, from a pool that only grows. Valid until this thread's next call.
std::span<MovingAgent> Pooled(const cpp_agent* records, int32_t count);

/// Whether a caller's pointer and count make an array.
inline bool IsArray(const void* first, int32_t count) { return count == 0 || (count > 0 && first); }

}  // namespace tarnvek::Nav
