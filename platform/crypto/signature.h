#pragma once

#include <string_view>

#include "platform/core/bytes.h"

/// Ed25519 signatures over whole messages, with keys as PEM text (PKCS #8 for the private key, SubjectPublicKeyInfo
/// for the public one), as `openssl genpkey -algorithm ed25519` writes them. Any thread.
namespace platform::Ed25519 {

inline constexpr size_t kSignatureSize = 64;

/// Throws `CryptoError` for text that holds no Ed25519 private key.
Bytes Sign(std::string_view privateKeyPem, ByteSpan message);

/// The public key of a private one, as PEM. Throws `CryptoError` as `Sign` does.
std::string PublicKeyOf(std::string_view privateKeyPem);

/// Throws `CryptoError` for text that holds no Ed25519 public key; otherwise whether `signature` is that key's over
/// `message`.
bool Verify(std::string_view publicKeyPem, ByteSpan message, ByteSpan signature);

}  // namespace platform::Ed25519
