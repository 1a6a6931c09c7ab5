#pragma once

#include "platform/core/bytes.h"
#include "platform/crypto/secret.h"

// Whole buffers in raw deflate (RFC 1951) and gzip (RFC 1952). Unpacking takes exactly one stream, and throws
// `FormatError` when that is damaged, cut short, followed by other bytes or longer than `sizeLimit` once unpacked.

namespace platform {

Bytes Deflate(ByteSpan data);
Bytes Inflate(ByteSpan stream, size_t sizeLimit);
/// Leaves no copy of the data in freed memory, whether it succeeds or not.
SecretBytes InflateSecret(ByteSpan stream, size_t sizeLimit);

Bytes Gzip(ByteSpan data);
Bytes Gunzip(ByteSpan stream, size_t sizeLimit);

/// The checksum of gzip and ZIP. It finds accidental damage only.
uint32_t Crc32(ByteSpan data);

}  // namespace platform
