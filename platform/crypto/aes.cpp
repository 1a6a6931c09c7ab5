#include "platform/crypto/aes.h"

#include <fmt/core.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>

#include "platform/crypto/secret.h"

namespace platform::Aes256Cbc {
namespace {

using detail::CheckOpenSsl;

// Small enough that a piece of the result is still in the processor's cache between being zeroed by `resize` and
// being written, which saves a pass over memory. It also keeps every length within OpenSSL's `int`.
constexpr size_t kPieceSize = 16 * 1024;

ByteSpan TakePiece(ByteSpan& rest) {
    const ByteSpan piece = rest.first(std::min(rest.size(), kPieceSize));
    rest = rest.subspan(piece.size());
    return piece;
}

void RequireSize(const char* what, size_t size, size_t expected) {
    if (size != expected) throw CryptoError(fmt::format("The AES {} must be {} bytes, not {}", what, expected, size));
}

class Cipher {
public:
    enum Direction { kDecrypt = 0, kEncrypt = 1 };

    Cipher(Direction direction, ByteSpan key, ByteSpan iv) {
        RequireSize("key", key.size(), kKeySize);
        RequireSize("IV", iv.size(), kBlockSize);
        CheckOpenSsl(context_ && EVP_CipherInit_ex2(context_.get(), EVP_aes_256_cbc(), key.data(), iv.data(), direction,
                                                    nullptr),
                     "AES-256-CBC is not available");
    }

    /// Both return the number of bytes written.
    size_t Update(ByteSpan piece, uint8_t* output) {
        int written = 0;
        CheckOpenSsl(EVP_CipherUpdate(context_.get(), output, &written, piece.data(), static_cast<int>(piece.size())),
                     "AES-256-CBC failed");
        return written;
    }
    size_t Finish(uint8_t* output) {
        int written = 0;
        CheckOpenSsl(EVP_CipherFinal_ex(context_.get(), output, &written), "The AES padding is invalid");
        return written;
    }

private:
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context_{EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free};
};

void DecryptPieces(Cipher& aes, ByteSpan cipher, Bytes& plain) {
    // OpenSSL asks for one block more than it is given. Reserved at once, so that growing leaves no copy behind.
    plain.reserve(cipher.size() + kBlockSize);
    size_t size = 0;
    while (!cipher.empty()) {
        const ByteSpan piece = TakePiece(cipher);
        plain.resize(size + piece.size() + kBlockSize);
        size += aes.Update(piece, plain.data() + size);
    }
    plain.resize(size + kBlockSize);
    plain.resize(size + aes.Finish(plain.data() + size));
}

}  // namespace

Bytes Encrypt(ByteSpan key, ByteSpan iv, ByteSpan plain) {
    Bytes cipher(EncryptedSize(plain.size()));
    EncryptInto(key, iv, plain, cipher);
    return cipher;
}

void EncryptInto(ByteSpan key, ByteSpan iv, ByteSpan plain, std::span<uint8_t> cipher) {
    RequireSize("output", cipher.size(), EncryptedSize(plain.size()));
    Cipher aes(Cipher::kEncrypt, key, iv);
    uint8_t* output = cipher.data();
    while (!plain.empty()) output += aes.Update(TakePiece(plain), output);
    aes.Finish(output);
}

Bytes Decrypt(ByteSpan key, ByteSpan iv, ByteSpan cipher) {
    Cipher aes(Cipher::kDecrypt, key, iv);
    if (cipher.empty() || cipher.size() % kBlockSize != 0) {
        throw CryptoError(fmt::format("An AES ciphertext is one or more whole blocks, not {} bytes", cipher.size()));
    }
    Bytes plain;
    try {
        DecryptPieces(aes, cipher, plain);
    } catch (const CryptoError&) {
        Wipe(plain);
        throw;
    }
    return plain;
}

}  // namespace platform::Aes256Cbc
