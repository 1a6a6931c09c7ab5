#pragma once

#include <cstdint>

namespace platform {

enum class FontStyle : int32_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

constexpr FontStyle operator|(FontStyle a, FontStyle b) { return FontStyle(int32_t(a) | int32_t(b)); }
constexpr bool IsBold(FontStyle style) { return (int32_t(style) & int32_t(FontStyle::Bold)) != 0; }
constexpr bool IsItalic(FontStyle style) { return (int32_t(style) & int32_t(FontStyle::Italic)) != 0; }

/// Where one row of characters sits in its rectangle.
enum class TextAlignment : int32_t { Left = 0, Center = 1, Right = 2 };

/// Where a block of lines sits in its rectangle.
enum class TextAnchor : int32_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

}  // namespace platform
