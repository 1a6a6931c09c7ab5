#pragma once

#include "platform/core/bytes.h"
#include "platform/crypto/crypto_error.h"

/// AES-256 in CBC mode with PKCS7 padding. It hides data but does not show tampering: check an HMAC before decrypting
/// what others could have changed. A key or IV of another size is a `CryptoError`.
namespace platform::Aes256Cbc {

inline constexpr size_t kKeySize = 32;
/// The size of the IV too.
inline constexpr size_t kBlockSize = 16;

/// Padding always adds from one byte to a whole block.
constexpr size_t EncryptedSize(size_t plainSize) { return (plainSize / kBlockSize + 1) * kBlockSize; }

Bytes Encrypt(ByteSpan key, ByteSpan iv, ByteSpan plain);
/// For a ciphertext that is part of a larger buffer. `cipher` holds exactly `EncryptedSize` bytes, apart from `plain`.
void EncryptInto(ByteSpan key, ByteSpan iv, ByteSpan plain, std::span<uint8_t> cipher);

/// The result is the only copy of the plaintext. Throws `CryptoError` for a length that is no whole number of blocks
/// and for bad padding, which is also how a wrong key mostly shows; what was decrypted is wiped then.
Bytes Decrypt(ByteSpan key, ByteSpan iv, ByteSpan cipher);

}  // namespace platform::Aes256Cbc
