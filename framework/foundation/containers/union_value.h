#pragma once

#include <cstdint>
#include <string>

#include "framework/foundation/vocabulary.h"

namespace keln {

enum class UnionType : int32_t { Int = 0, Float = 1, String = 2, Bool = 3, Vector = 4 };

/// A named value of one of a few kinds, for game code's own tables. Every kind is held as text; what that text looks
/// like is up to the code that writes it.
struct UnionValue {
    UnionType type = UnionType::Int;
    std::string name;
    std::string value;
};

}  // namespace keln
