#pragma once

#include <cstddef>

namespace support {

/// Counts the heap allocations that the current thread makes from the counter's construction on.
class AllocationCounter {
public:
    AllocationCounter();

    size_t count() const;
    /// The sum of the sizes asked for; freeing does not lower it.
    size_t bytes() const;

private:
    size_t countAtStart_;
    size_t bytesAtStart_;
};

}  // namespace support
