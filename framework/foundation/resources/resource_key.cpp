#include "framework/foundation/resources/resource_key.h"

#include "build_settings.h"
#include "platform/crypto/secret.h"

namespace keln {

SecretKey::~SecretKey() { Wipe(bytes_); }

SecretKey::SecretKey(SecretKey&& other) noexcept : bytes_(other.bytes_) { Wipe(other.bytes_); }

namespace ResourceKey {

const std::array<uint8_t, 4>& Id() {
    static const std::array<uint8_t, 4> id = [] {
        std::array<uint8_t, 4> bytes{};
        for (size_t at = 0; at < bytes.size(); ++at) bytes[at] = settings::kResourceKeyId[at];
        return bytes;
    }();
    return id;
}

SecretKey Get() {
    SecretKey key;
    // Read through volatile, so that the compiler cannot fold the tables into the key at build time.
    const volatile uint8_t* first = settings::kResourceKeyTableA;
    const volatile uint8_t* second = settings::kResourceKeyTableB;
    const std::span<uint8_t, SecretKey::kSize> bytes = key.bytes();
    for (size_t at = 0; at < bytes.size(); ++at) bytes[at] = first[at] ^ second[at];
    return key;
}

}  // namespace ResourceKey
}  // namespace keln
