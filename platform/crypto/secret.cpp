/*
 * Fills, compares and wipes byte ranges through OpenSSL, keeping no state of its own.
 */
#include "platform/crypto/secret.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include "platform/crypto/crypto_error.h"

namespace platform {

void FillSecureRandom(std::span<uint8_t> bytes) {
    detail::CheckOpenSsl(RAND_bytes_ex(nullptr, bytes.data(), bytes.size(), 0) == 1, "The secure random source failed");
}

bool ConstantTimeEquals(ByteSpan a, ByteSpan b) {
    // The length check comes first, because CRYPTO_memcmp reads a.size() bytes from both sides.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

void Wipe(std::span<uint8_t> bytes) {
    if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
}

}  // namespace platform
