#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "native/files/heap_bytes.h"

/// Deflate data (RFC 1951) without any framing. Stateless; any thread.
///
/// Memory for output is only risked in proportion to the input. Anything larger is allocated after a dry run has shown
/// that the data really yields it.
namespace tarnvek::RawDeflate {

/// The checksum of RFC 1950, continued from `soFar`.
uint32_t Adler32(ByteView bytes, uint32_t soFar = 1);

enum class Effort { Store = 0, Fastest = 1, Optimal = 6 };

/// The deflate data of `plain`, with `before` and `after` undefined bytes around it for the caller's framing.
HeapBytes Deflate(ByteView plain, Effort effort, size_t before, size_t after);

/// All output up to the final block; what follows that block is ignored. None when the data is damaged or truncated,
/// yields more than `limit` (at most `kMaxBufferSize`), or has an Adler-32 that `accepts` refuses.
std::optional<HeapBytes> Inflate(ByteView packed, const std::function<bool(uint32_t adler)>& accepts,
                                 size_t limit = kMaxBufferSize);

/// The first `size` bytes of output, whatever follows them. None when fewer come.
std::optional<HeapBytes> InflateFirst(ByteView packed, size_t size);

}  // namespace tarnvek::RawDeflate
