#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "framework/foundation/vocabulary.h"

namespace keln {

/// 32 bytes of key, wiped when they go. It cannot be copied, and a move wipes the source, so no copy is left behind.
class SecretKey {
public:
    static constexpr size_t kSize = 32;

    SecretKey() = default;
    ~SecretKey();
    SecretKey(SecretKey&& other) noexcept;
    SecretKey& operator=(SecretKey&&) = delete;

    std::span<uint8_t, kSize> bytes() { return bytes_; }
    std::span<const uint8_t, kSize> bytes() const { return bytes_; }

private:
    std::array<uint8_t, kSize> bytes_{};
};

/// The master key of protected resources and its identifier. Both are build settings (docs/settings.md). Any thread.
namespace ResourceKey {

/// Names the master key that a container was made with.
const std::array<uint8_t, 4>& Id();
/// A fresh copy on every call, built from the two tables of the build; the key itself is kept nowhere.
SecretKey Get();

}  // namespace ResourceKey
}  // namespace keln
