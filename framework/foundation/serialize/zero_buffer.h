#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "framework/foundation/vocabulary.h"
#include "platform/core/error.h"

namespace keln {

/// The empty array of an element type, for a reference that must point somewhere. Records hand arrays out by value,
/// and an empty `std::vector` allocates nothing, so every empty result is as cheap as this one.
template <class T>
struct ZeroBuffer {
    static inline const std::vector<T> Buffer{};
};

/// A collection that stays empty whatever is added. `Zero` is its one shared instance. What would need an element
/// (walking it, copying out, removing) is not provided and throws `InvalidOperationError`.
template <class T>
class ZeroCollection {
public:
    static ZeroCollection& Zero() {
        static ZeroCollection zero;
        return zero;
    }

    int32_t Count() const { return 0; }
    bool IsReadOnly() const { return false; }
    void Add(const T&) {}
    void Clear() {}
    bool Contains(const T&) const { return false; }
    void CopyTo(std::span<T>, int32_t) const { ThrowNotProvided(); }
    bool Remove(const T&) { ThrowNotProvided(); }
    const T* begin() const { ThrowNotProvided(); }
    const T* end() const { ThrowNotProvided(); }

private:
    ZeroCollection() = default;

    [[noreturn]] static void ThrowNotProvided() { throw InvalidOperationError("not implemented"); }
};

}  // namespace keln
