#pragma once

#include <cstdint>

namespace keln {

/// Where one page lies in a pack file: `offset` and `size` of the stored bytes, and `fullsize`, its length once
/// unpacked.
struct FilePage {
    int32_t offset = 0;
    int32_t size = 0;
    int32_t fullsize = 0;
};

}  // namespace keln
