#pragma once

#include <cstdint>

namespace platform {

/// The memory of the process at one moment, in bytes.
struct MemoryCounters {
    /// What the allocator has taken from the system, and how much of that is handed out. Scripts live here too.
    int64_t heapSize = 0;
    int64_t heapUsed = 0;
    /// All that is resident, code and stacks included, and never less than the heap. The sum of the next two.
    int64_t totalReserved = 0;
    int64_t totalUnusedReserved = 0;
    int64_t totalAllocated = 0;
};

namespace Device {

/// Any thread. It walks the allocator's free lists, so it is for reports, not for every frame.
MemoryCounters SampleMemory();
/// The file descriptors that the process holds open.
int openFileDescriptors();
/// The device's physical memory.
int systemMemoryMegabytes();

}  // namespace Device
}  // namespace platform
