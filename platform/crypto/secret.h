#pragma once

#include <memory>

#include "platform/core/bytes.h"

// Making, comparing and disposing of keys and decrypted data. Like all of this folder, safe on any thread.

namespace platform {

/// From the system's secure source. Throws `CryptoError` rather than hand out anything weaker.
void FillSecureRandom(std::span<uint8_t> bytes);

/// The time taken depends on the lengths only.
bool ConstantTimeEquals(ByteSpan a, ByteSpan b);

/// Zeroes the bytes in a way that the compiler cannot drop.
void Wipe(std::span<uint8_t> bytes);

template <class T>
struct WipingAllocator {
    using value_type = T;

    WipingAllocator() = default;
    template <class Other>
    WipingAllocator(const WipingAllocator<Other>&) {}

    T* allocate(size_t count) { return std::allocator<T>().allocate(count); }
    void deallocate(T* memory, size_t count) {
        Wipe({reinterpret_cast<uint8_t*>(memory), count * sizeof(T)});
        std::allocator<T>().deallocate(memory, count);
    }
    bool operator==(const WipingAllocator&) const = default;
};

/// Bytes that wipe each block of memory they let go of, on growing as on destruction.
using SecretBytes = std::vector<uint8_t, WipingAllocator<uint8_t>>;

}  // namespace platform
