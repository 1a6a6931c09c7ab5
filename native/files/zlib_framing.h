#pragma once

#include <cstdint>

#include "native/files/heap_bytes.h"

/// Zlib streams (RFC 1950). The framing is ours because it accepts streams that a library's would refuse: any window
/// size, and a checksum anywhere after the header. Stateless; any thread. A failure leaves the output untouched.
namespace tarnvek::GameCpp {

/// Returns `kOk` or `kBadLevel`.
int32_t Compress(ByteView plain, int32_t level, HeapBytes& stream);

/// Returns `kOk` or `kBadStream`, also for a stream that inflates to more than `limit`. `stream` may be a view of
/// `plain`.
int32_t Uncompress(ByteView stream, HeapBytes& plain, size_t limit = kMaxBufferSize);

}  // namespace tarnvek::GameCpp
