#pragma once

#include "framework/foundation/vocabulary.h"
#include "native/tarnvek.h"
#include "platform/core/bytes.h"

namespace keln {

/// Owns the memory of a `CppBuffer` that a read of the file services writes into `result`, and gives it back with
/// `cpp_free_memory` once: on `Dispose`, or when it goes. Move-only; one thread at a time.
class CppBufferGuard {
public:
    CppBufferGuard() = default;
    ~CppBufferGuard() { Dispose(); }
    CppBufferGuard(CppBufferGuard&& other) noexcept : result(other.result) { other.result = {}; }
    CppBufferGuard& operator=(CppBufferGuard&& other) noexcept;
    CppBufferGuard(const CppBufferGuard&) = delete;
    CppBufferGuard& operator=(const CppBufferGuard&) = delete;

    /// A second call does nothing.
    void Dispose();

    ByteSpan bytes() const { return {result.ptr, result.ptr ? static_cast<size_t>(result.size) : 0}; }

    CppBuffer result{};
};

}  // namespace keln
