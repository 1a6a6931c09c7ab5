#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/foundation/vocabulary.h"
#include "platform/core/error.h"
#include "platform/core/ref.h"
#include "platform/reflect/value.h"

namespace keln {
namespace detail {

inline int32_t Fold(uint64_t bits) { return static_cast<int32_t>(static_cast<uint32_t>(bits ^ (bits >> 32))); }

int32_t ValueHashCode(const Value& key);

}  // namespace detail

/// True for a key that has no object: a null pointer, `Ref` or `Value`. Such a key cannot be hashed.
template <class T>
bool IsNullKey(const T& key) {
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
        return key == nullptr;
    } else if constexpr (requires { key.isNull(); }) {
        return key.isNull();
    } else if constexpr (requires {
                             static_cast<bool>(key);
                             key.get();
                         }) {
        return !key;
    } else {
        return false;
    }
}

/// A key's own hash code: an integer of at most 32 bits is itself, a 64-bit one folds its halves by XOR, an object
/// with `GetHashCode()` gives that, and anything else its standard hash folded to 32 bits. Stable for the life of the
/// process. A null key throws `ArgumentError`.
template <class T>
int32_t KeyHashCode(const T& key) {
    if (IsNullKey(key)) throw ArgumentError("Value cannot be null. (Parameter 'key')");
    if constexpr (std::is_enum_v<T>) {
        return KeyHashCode(static_cast<std::underlying_type_t<T>>(key));
    } else if constexpr (std::integral<T> && sizeof(T) <= 4) {
        return static_cast<int32_t>(key);
    } else if constexpr (std::integral<T>) {
        return detail::Fold(static_cast<uint64_t>(key));
    } else if constexpr (std::same_as<T, Value>) {
        return detail::ValueHashCode(key);
    } else if constexpr (requires {
                             { key.GetHashCode() } -> std::convertible_to<int32_t>;
                         }) {
        return key.GetHashCode();
    } else if constexpr (requires { key.hash(); }) {
        return detail::Fold(key.hash());
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return detail::Fold(std::hash<std::string_view>()(key));
    } else {
        return detail::Fold(std::hash<T>()(key));
    }
}

/// `KeyHashCode` as the hash of a standard container.
template <class T>
struct KeyHash {
    size_t operator()(const T& key) const { return static_cast<uint32_t>(KeyHashCode(key)); }
};

}  // namespace keln
