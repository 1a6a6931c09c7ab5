#pragma once

#include <cstdint>
#include <optional>

#include "native/files/heap_bytes.h"

namespace tarnvek {

/// The statuses of a page read, for files and archive entries alike. `read` is only called for a page that lies within
/// `length`, and answers none when the file ends first all the same.
template <typename Read>
int32_t ReadPageWithin(int64_t length, int32_t offset, int32_t size, HeapBytes& bytes, Read read) {
    if (offset < 0 || size < 0 || int64_t{offset} + size > length) return CppStatus::kOutOfRange;
    std::optional<HeapBytes> page = read();
    if (!page) return CppStatus::kEndedEarly;
    bytes = std::move(*page);
    return CppStatus::kOk;
}

}  // namespace tarnvek
