#include "platform/device/memory_counters.h"

#include <malloc.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KELN_SANITIZER_HEAP 1
// The sanitizer runtime's own figures (its allocator interface; g++ ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" size_t __sanitizer_get_heap_size();
#endif

#include <algorithm>
#include <filesystem>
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
    MemoryCounters counters;
#ifdef KELN_SANITIZER_HEAP
    // A sanitizer's allocator stands in for the C library's, whose arenas then hold next to nothing.
    counters.heapSize = static_cast<int64_t>(__sanitizer_get_heap_size());
    counters.heapUsed = static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    // Large blocks (`hblkhd`) are mapped one by one, outside the arenas.
    const struct mallinfo2 heap = mallinfo2();
    counters.heapSize = static_cast<int64_t>(heap.arena + heap.hblkhd);
    counters.heapUsed = static_cast<int64_t>(heap.uordblks + heap.hblkhd);
#endif
    counters.totalReserved = std::max(ResidentBytes(), counters.heapSize);
    counters.totalUnusedReserved = counters.heapSize - counters.heapUsed;
    counters.totalAllocated = counters.totalReserved - counters.totalUnusedReserved;
    return counters;
}

int openFileDescriptors() {
    std::error_code failed;
    int count = 0;
    for (std::filesystem::directory_iterator entry("/proc/self/fd", failed), end; !failed && entry != end;
         entry.increment(failed)) {
        ++count;
    }
    // The walk's own descriptor of the folder is counted too.
    return std::max(count - 1, 0);
}

int systemMemoryMegabytes() { return static_cast<int>(BytesOfPages(sysconf(_SC_PHYS_PAGES)) >> 20); }

}  // namespace platform::Device
