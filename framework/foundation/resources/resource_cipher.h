#pragma once

#include <array>
#include <string>
#include <string_view>

#include "framework/foundation/resources/resource_key.h"
#include "framework/foundation/vocabulary.h"
#include "platform/core/bytes.h"

/// The protected-resource container, in which resources travel that must be neither read nor changed in the package or
/// the download cache. docs/formats.md has the layout: "ZURSC001", the key identifier, the IV, the AES-256-CBC
/// ciphertext and an HMAC-SHA256 tag over all of that. A container is checked whole before a block is decrypted.
///
/// Every failure is a `CryptoError`, and keys and decrypted bytes are wiped on every road out. No state: any thread.
namespace keln::ResourceCipher {

inline constexpr std::array<uint8_t, 8> Magic = {'Z', 'U', 'R', 'S', 'C', '0', '0', '1'};
/// Magic, key identifier and IV.
inline constexpr size_t HeaderSize = 28;
inline constexpr size_t kTagSize = 32;
/// An empty payload still takes one block of padding.
inline constexpr size_t kSmallestSize = HeaderSize + 16 + kTagSize;
/// What `LoadLua` and `DecodeLua` inflate at most.
inline constexpr size_t kInflatedLimit = size_t{256} << 20;

/// At least 8 bytes, the first of which are `Magic`. Says nothing of the rest.
bool IsProtected(ByteSpan data);

/// A container around `plain`, under a fresh random IV: 16 × (size / 16 + 1) + 60 bytes.
Bytes Protect(ByteSpan plain);
/// The payload, after checking format, key identifier and tag in that order. Throws "Invalid protected resource
/// format", "Unsupported resource key identifier", "Protected resource authentication failed", or the cipher's error
/// for bad padding under a good tag. The result is the caller's, to wipe when done.
Bytes Unprotect(ByteSpan data);

/// `Unprotect(data)` for a container; any other input comes back as it is, in the same storage.
Bytes DecodeLanguage(Bytes data);

/// Raw deflate, `Protect`, then Base64.
std::string EncodeLua(std::string_view source);
/// The reverse, ending in text that must be valid UTF-8 (`FormatError` otherwise, as for Base64 that is not).
std::string DecodeLua(std::string_view payload);

/// The sub-key for a label: HMAC-SHA256 keyed with the master key over the label's bytes.
SecretKey Derive(std::string_view label);

}  // namespace keln::ResourceCipher
