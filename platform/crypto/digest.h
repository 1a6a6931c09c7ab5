#pragma once

#include <array>
#include <initializer_list>
#include <memory>

#include "platform/core/bytes.h"

namespace platform {

using Md5Digest = std::array<uint8_t, 16>;
using Sha1Digest = std::array<uint8_t, 20>;
using Sha256Digest = std::array<uint8_t, 32>;

/// Finds accidental damage in files. It is no defence against deliberate changes.
Md5Digest Md5(ByteSpan data);
Sha256Digest Sha256(ByteSpan data);

/// The message is the pieces one after another. Compare tags with `ConstantTimeEquals`.
Sha256Digest HmacSha256(ByteSpan key, std::initializer_list<ByteSpan> pieces);
/// Only for peers that demand it: object storage signs its requests so.
Sha1Digest HmacSha1(ByteSpan key, std::initializer_list<ByteSpan> pieces);

/// MD5 of data that arrives piece by piece. It belongs to one thread at a time.
class Md5Hasher {
public:
    Md5Hasher();
    ~Md5Hasher();

    void Update(ByteSpan piece);
    /// The digest of the pieces so far. The hasher then starts afresh.
    Md5Digest Finish();
    /// Drops the pieces so far.
    void Reset();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
