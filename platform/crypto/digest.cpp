#include "platform/crypto/digest.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>

#include "platform/crypto/crypto_error.h"

namespace platform {
namespace {

void Check(bool succeeded) { detail::CheckOpenSsl(succeeded, "A digest could not be computed"); }

template <class Digest>
Digest Hash(const EVP_MD* algorithm, ByteSpan data) {
    Digest digest;
    Check(EVP_Digest(data.data(), data.size(), digest.data(), nullptr, algorithm, nullptr));
    return digest;
}

template <class Digest>
Digest Hmac(const char* digestName, ByteSpan key, std::initializer_list<ByteSpan> pieces) {
    const std::unique_ptr<EVP_MAC, decltype(&EVP_MAC_free)> hmac(EVP_MAC_fetch(nullptr, OSSL_MAC_NAME_HMAC, nullptr),
                                                                 EVP_MAC_free);
    Check(hmac != nullptr);
    const std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> context(EVP_MAC_CTX_new(hmac.get()),
                                                                            EVP_MAC_CTX_free);
    const OSSL_PARAM parameters[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, const_cast<char*>(digestName), 0), OSSL_PARAM_END};
    // To OpenSSL a null key means "keep the last one", so the empty key needs an address.
    if (key.empty()) key = AsBytes("");
    Check(context && EVP_MAC_init(context.get(), key.data(), key.size(), parameters));

    for (const ByteSpan piece : pieces) Check(EVP_MAC_update(context.get(), piece.data(), piece.size()));
    Digest tag;
    size_t size = 0;
    Check(EVP_MAC_final(context.get(), tag.data(), &size, tag.size()));
    return tag;
}

}  // namespace

Md5Digest Md5(ByteSpan data) { return Hash<Md5Digest>(EVP_md5(), data); }

Sha256Digest Sha256(ByteSpan data) { return Hash<Sha256Digest>(EVP_sha256(), data); }

Sha256Digest HmacSha256(ByteSpan key, std::initializer_list<ByteSpan> pieces) {
    return Hmac<Sha256Digest>(OSSL_DIGEST_NAME_SHA2_256, key, pieces);
}

Sha1Digest HmacSha1(ByteSpan key, std::initializer_list<ByteSpan> pieces) {
    return Hmac<Sha1Digest>(OSSL_DIGEST_NAME_SHA1, key, pieces);
}

struct Md5Hasher::State {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context{EVP_MD_CTX_new(), EVP_MD_CTX_free};
};

Md5Hasher::Md5Hasher() : state_(std::make_unique<State>()) { Reset(); }

Md5Hasher::~Md5Hasher() = default;

void Md5Hasher::Update(ByteSpan piece) { Check(EVP_DigestUpdate(state_->context.get(), piece.data(), piece.size())); }

Md5Digest Md5Hasher::Finish() {
    Md5Digest digest;
    Check(EVP_DigestFinal_ex(state_->context.get(), digest.data(), nullptr));
    Reset();
    return digest;
}

void Md5Hasher::Reset() { Check(state_->context && EVP_DigestInit_ex2(state_->context.get(), EVP_md5(), nullptr)); }

}  // namespace platform
