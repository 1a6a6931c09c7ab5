/*
 * Keeps two running totals for each thread, raised by every recorded allocation and never reset. A
 * counter remembers the totals at its construction and reports the difference, so counters can
 * overlap without disturbing each other.
 */
#include "tests/support/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {

thread_local size_t allocationCount = 0;
thread_local size_t allocatedBytes = 0;

void Record(size_t size) {
    ++allocationCount;
    allocatedBytes += size;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

// A sanitizer owns the allocator, and calls this for every block that it hands out.
extern "C" void __sanitizer_malloc_hook(const volatile void*, size_t size) { Record(size); }

#else

void* operator new(size_t size) {
    Record(size);
    // `malloc(0)` may return null, which would look like exhaustion here, so an empty request
    // takes one byte but is recorded as 0.
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }

#endif

namespace support {

AllocationCounter::AllocationCounter() : countAtStart_(allocationCount), bytesAtStart_(allocatedBytes) {}

size_t AllocationCounter::count() const { return allocationCount - countAtStart_; }

size_t AllocationCounter::bytes() const { return allocatedBytes - bytesAtStart_; }

}  // namespace support
