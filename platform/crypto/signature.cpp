/*
 * Signs and verifies with Ed25519 through OpenSSL's EVP functions. Each entry point parses its PEM
 * text into a fresh key and frees it on return, so calls share nothing but the thread's OpenSSL
 * error queue. Failures in the library are thrown through CheckOpenSsl, while a refused signature
 * is an ordinary false.
 */
#include "platform/crypto/signature.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <string>

#include "platform/crypto/crypto_error.h"

namespace platform::Ed25519 {
namespace {

using detail::CheckOpenSsl;

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

Key ReadKey(std::string_view pem, bool isPrivate) {
    // The BIO reads the caller's text in place, without a copy, so it must not outlive pem.
    const std::unique_ptr<BIO, decltype(&BIO_free)> text(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())),
                                                         &BIO_free);
    EVP_PKEY* read = nullptr;
    if (text) {
        read = isPrivate ? PEM_read_bio_PrivateKey(text.get(), nullptr, nullptr, nullptr)
                         : PEM_read_bio_PUBKEY(text.get(), nullptr, nullptr, nullptr);
    }
    // Owned before the check, so that a key of another kind, such as RSA, is freed when the check
    // throws.
    Key key(read, &EVP_PKEY_free);
    CheckOpenSsl(key && EVP_PKEY_id(key.get()) == EVP_PKEY_ED25519,
                 isPrivate ? "The text holds no Ed25519 private key" : "The text holds no Ed25519 public key");
    return key;
}

}  // namespace

Bytes Sign(std::string_view privateKeyPem, ByteSpan message) {
    const Key key = ReadKey(privateKeyPem, true);
    const Context context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    Bytes signature(kSignatureSize);
    size_t size = signature.size();
    // No digest is named, because Ed25519 does its own hashing and takes the whole message in one
    // call. size goes in as the room available and comes back as the length written.
    CheckOpenSsl(context && EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
                     EVP_DigestSign(context.get(), signature.data(), &size, message.data(), message.size()) == 1 &&
                     size == kSignatureSize,
                 "Ed25519 signing failed");
    return signature;
}

std::string PublicKeyOf(std::string_view privateKeyPem) {
    const Key key = ReadKey(privateKeyPem, true);
    const std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(BIO_s_mem()), &BIO_free);
    char* data = nullptr;
    CheckOpenSsl(out && PEM_write_bio_PUBKEY(out.get(), key.get()) == 1, "The public key cannot be written");
    // data points into the BIO's own memory, so the text is copied before out is freed.
    const long size = BIO_get_mem_data(out.get(), &data);
    return std::string(data, static_cast<size_t>(size));
}

bool Verify(std::string_view publicKeyPem, ByteSpan message, ByteSpan signature) {
    const Key key = ReadKey(publicKeyPem, false);
    const Context context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    CheckOpenSsl(context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1,
                 "Ed25519 is not available");
    const int verdict =
        EVP_DigestVerify(context.get(), signature.data(), signature.size(), message.data(), message.size());
    // A refused signature leaves an entry on the thread's error queue, which a later TLS call would take for its own.
    ERR_clear_error();
    // Only 1 means a match; 0 and negative results both count as refused.
    return verdict == 1;
}

}  // namespace platform::Ed25519
