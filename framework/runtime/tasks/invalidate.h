#pragma once

#include <cstdint>
#include <string>

#include "framework/foundation/vocabulary.h"

namespace keln {

/// What a widget or a scene component must redo: a set of flags.
enum class InvalidateType : int32_t {
    Nothing = 0,
    Style = 1,
    Size = 2,
    Data = 4,
    State = 8,
    Select = 16,
    TextStyle = 32,
    Scroll = 64,
    ScrollPreset = 128,
    Setting = 256,
    Prefab = 512,
    Position = 1024,
    Rotate = 2048,
    Scale = 4096,
    Visible = 8192,
    Alpha = 16384,
    Color = 32768,
    Mesh = 65536,
    Material = 131072,
    Render = 262144,
    All = -1,
};

constexpr InvalidateType operator|(InvalidateType a, InvalidateType b) {
    return static_cast<InvalidateType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr InvalidateType operator&(InvalidateType a, InvalidateType b) {
    return static_cast<InvalidateType>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr InvalidateType operator~(InvalidateType a) { return static_cast<InvalidateType>(~static_cast<int32_t>(a)); }

/// The names of the flags in `value`, lowest first and separated by ", "; "Nothing" for none, "All" for every bit,
/// and the plain number when some bit has no name.
std::string ToString(InvalidateType value);

/// A set of `InvalidateType` flags, held by value.
struct InvalidateCache {
    InvalidateCache() = default;
    explicit InvalidateCache(InvalidateType mask) : _mask(static_cast<int32_t>(mask)) {}

    void Add(InvalidateType property = InvalidateType::All) { _mask |= static_cast<int32_t>(property); }
    void Remove(InvalidateType property) { _mask &= ~static_cast<int32_t>(property); }
    bool Contains(InvalidateType property) const { return (_mask & static_cast<int32_t>(property)) != 0; }
    /// Whether either set is marked.
    bool Contains(InvalidateType property, InvalidateType args) const { return Contains(property | args); }
    bool Empty() const { return _mask == 0; }
    void Clear() { _mask = 0; }
    InvalidateType mask() const { return static_cast<InvalidateType>(_mask); }

    std::string ToString() const { return keln::ToString(mask()); }

    int32_t _mask = 0;
};

}  // namespace keln
