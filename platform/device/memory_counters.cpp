#include "platform/device/memory_counters.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace platform::Device {
namespace {

int64_t BytesOfPages(int64_t pages) { return pages * sysconf(_SC_PAGESIZE); }

int64_t ResidentBytes() {
    int64_t mappedPages = 0;
    int64_t residentPages = 0;
    std::ifstream("/proc/self/statm") >> mappedPages >> residentPages;
    return BytesOfPages(residentPages);
}

}  // namespace

MemoryCounters SampleMemory() {
    // Large blocks (`hblkhd`) are mapped one by one, outside the arenas.
    const struct mallinfo2 heap = mallinfo2();
    MemoryCounters counters;
    counters.heapSize = static_cast<int64_t>(heap.arena + heap.hblkhd);
    counters.heapUsed = static_cast<int64_t>(heap.uordblks + heap.hblkhd);
    counters.totalReserved = std::max(ResidentBytes(), counters.heapSize);
    counters.totalUnusedReserved = counters.heapSize - counters.heapUsed;
    counters.totalAllocated = counters.totalReserved - counters.totalUnusedReserved;
    return counters;
}

int systemMemoryMegabytes() { return static_cast<int>(BytesOfPages(sysconf(_SC_PHYS_PAGES)) >> 20); }

}  // namespace platform::Device
