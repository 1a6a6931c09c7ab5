/*
 * Frees a service buffer at most once and hands its ownership from guard to guard.
 */
#include "framework/foundation/bindings/cpp_buffer_guard.h"

#include <utility>

namespace keln {

CppBufferGuard& CppBufferGuard::operator=(CppBufferGuard&& other) noexcept {
    // Without this test a self-move would free the buffer and lose it.
    if (this != &other) {
        Dispose();
        result = std::exchange(other.result, {});
    }
    return *this;
}

void CppBufferGuard::Dispose() {
    if (result.ptr) ::cpp_free_memory(result.ptr);
    result.ptr = nullptr;
}

}  // namespace keln
