/*
 * Implements the sizing and handover of `malloc` blocks, keeping pointer and size in step.
 */
#include "native/files/heap_bytes.h"

#include <algorithm>
#include <new>

namespace tarnvek {

HeapBytes::HeapBytes(ByteView content) : HeapBytes(content.size()) {
    std::copy(content.begin(), content.end(), data());
}

HeapBytes& HeapBytes::operator=(HeapBytes&& other) noexcept {
    data_ = std::move(other.data_);
    size_ = std::exchange(other.size_, 0);
    return *this;
}

void HeapBytes::Resize(size_t size) {
    if (size == size_) return;
    void* block = nullptr;
    if (size != 0) {
        if (size <= kMaxBufferSize) block = std::realloc(data_.get(), size);
        // A failed `realloc` leaves the old block alone, so the object keeps its bytes when this
        // throws.
        if (block == nullptr) throw std::bad_alloc();
        Release();  // realloc has taken the old block.
    }
    data_.reset(static_cast<uint8_t*>(block));
    size_ = size;
}

uint8_t* HeapBytes::Release() {
    size_ = 0;
    return data_.release();
}

CppBuffer GameCpp::Detach(HeapBytes bytes) {
    // Read before `Release` sets the size to 0. The cast fits because `Resize` refuses more than
    // `INT32_MAX`.
    const auto size = static_cast<int32_t>(bytes.size());
    return {bytes.Release(), size};
}

}  // namespace tarnvek
