#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <utility>

#include "native/tarnvek.h"

namespace tarnvek {

using ByteView = std::span<const uint8_t>;

/// The most that a `CppBuffer` can hold.
inline constexpr size_t kMaxBufferSize = INT32_MAX;

/// Owns a block from `malloc`, so that a result is neither cleared before it is filled nor copied when it is handed
/// out. Holds no block while empty. Throws `std::bad_alloc` without memory, or past `kMaxBufferSize`.
class HeapBytes {
public:
    HeapBytes() = default;
    /// The content is undefined.
    explicit HeapBytes(size_t size) { Resize(size); }
    explicit HeapBytes(ByteView content);
    HeapBytes(HeapBytes&& other) noexcept : data_(std::move(other.data_)), size_(std::exchange(other.size_, 0)) {}
    HeapBytes& operator=(HeapBytes&& other) noexcept;

    uint8_t* data() { return data_.get(); }
    const uint8_t* data() const { return data_.get(); }
    size_t size() const { return size_; }
    operator ByteView() const { return {data(), size_}; }
    std::span<uint8_t> writable() { return {data(), size_}; }

    /// Keeps the bytes that both sizes have in common.
    void Resize(size_t size);
    /// Gives up the block, which `std::free` releases.
    uint8_t* Release();

private:
    struct Free {
        void operator()(uint8_t* block) const { std::free(block); }
    };

    std::unique_ptr<uint8_t, Free> data_;
    size_t size_ = 0;
};

namespace GameCpp {

/// Hands the bytes to the caller of an entry point, who releases them with `cpp_free_memory`.
CppBuffer Detach(HeapBytes bytes);

}  // namespace GameCpp
}  // namespace tarnvek
