#include "framework/foundation/resources/resource_cipher.h"

#include <algorithm>
#include <iterator>

#include "build_settings.h"
#include "platform/core/scope_exit.h"
#include "platform/core/utf.h"
#include "platform/crypto/aes.h"
#include "platform/crypto/byte_text.h"
#include "platform/crypto/deflate.h"
#include "platform/crypto/digest.h"
#include "platform/crypto/secret.h"

namespace keln::ResourceCipher {
namespace {

constexpr size_t kIdAt = 8;
constexpr size_t kIvAt = 12;
constexpr size_t kBlockSize = Aes256Cbc::kBlockSize;

struct SubKeys {
    SecretKey encryption = Derive(settings::kResourceEncryptionLabel);
    SecretKey authentication = Derive(settings::kResourceAuthenticationLabel);
};

void CheckFormat(ByteSpan data) {
    if (!IsProtected(data) || data.size() < kSmallestSize || data.size() % kBlockSize != HeaderSize % kBlockSize) {
        throw CryptoError("Invalid protected resource format");
    }
}

void CheckKeyId(ByteSpan data) {
    const std::array<uint8_t, 4>& id = ResourceKey::Id();
    // Every byte is compared, whatever the first ones say.
    uint8_t difference = 0;
    for (size_t at = 0; at < id.size(); ++at) difference |= data[kIdAt + at] ^ id[at];
    if (difference != 0) throw CryptoError("Unsupported resource key identifier");
}

}  // namespace

bool IsProtected(ByteSpan data) { return data.size() >= Magic.size() && std::ranges::equal(data.first(8), Magic); }

Bytes Protect(ByteSpan plain) {
    const SubKeys keys;
    Bytes container(HeaderSize + Aes256Cbc::EncryptedSize(plain.size()) + kTagSize);
    const std::span<uint8_t> whole(container);
    std::ranges::copy(Magic, whole.begin());
    std::ranges::copy(ResourceKey::Id(), whole.begin() + kIdAt);
    const std::span<uint8_t> iv = whole.subspan(kIvAt, kBlockSize);
    FillSecureRandom(iv);
    Aes256Cbc::EncryptInto(keys.encryption.bytes(), iv, plain,
                           whole.subspan(HeaderSize, container.size() - HeaderSize - kTagSize));
    const Sha256Digest tag = HmacSha256(keys.authentication.bytes(), {whole.first(container.size() - kTagSize)});
    std::ranges::copy(tag, whole.end() - kTagSize);
    return container;
}

Bytes Unprotect(ByteSpan data) {
    CheckFormat(data);
    CheckKeyId(data);
    const SubKeys keys;
    const Sha256Digest tag = HmacSha256(keys.authentication.bytes(), {data.first(data.size() - kTagSize)});
    if (!ConstantTimeEquals(tag, data.last(kTagSize))) throw CryptoError("Protected resource authentication failed");
    return Aes256Cbc::Decrypt(keys.encryption.bytes(), data.subspan(kIvAt, kBlockSize),
                              data.subspan(HeaderSize, data.size() - HeaderSize - kTagSize));
}

Bytes DecodeLanguage(Bytes data) { return IsProtected(data) ? Unprotect(data) : std::move(data); }

std::string EncodeLua(std::string_view source) {
    Bytes packed = Deflate(AsBytes(source));
    const ScopeExit wipe([&] { Wipe(packed); });
    return ToBase64(Protect(packed));
}

std::string DecodeLua(std::string_view payload) {
    // Base64 writers break lines and end with a newline; the digits between are read strictly.
    std::string digits;
    digits.reserve(payload.size());
    std::ranges::copy_if(payload, std::back_inserter(digits),
                         [](char c) { return c != ' ' && (c < '\t' || c > '\r'); });
    const std::optional<Bytes> container = FromBase64(digits);
    if (!container) throw FormatError("A protected Lua text is not Base64");
    Bytes packed = Unprotect(*container);
    const ScopeExit wipe([&] { Wipe(packed); });
    const SecretBytes source = InflateSecret(packed, kInflatedLimit);
    const std::string_view text = AsText(source);
    if (!IsValidUtf8(text)) throw FormatError("A protected Lua text is not UTF-8");
    return std::string(text);
}

SecretKey Derive(std::string_view label) {
    Sha256Digest digest;
    {
        const SecretKey master = ResourceKey::Get();
        digest = HmacSha256(master.bytes(), {AsBytes(label)});
    }
    SecretKey key;
    std::ranges::copy(digest, key.bytes().begin());
    Wipe(digest);
    return key;
}

}  // namespace keln::ResourceCipher
