#pragma once

#include <cstdint>

#include "platform/core/numeric.h"
#include "platform/math/vector.h"

namespace platform {

/// Four channels, nominally in [0, 1]; arithmetic does not clamp them. Alpha is not premultiplied.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    static const Color kClear, kBlack, kWhite;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}
    constexpr explicit Color(Vector4 v) : Color(v.x, v.y, v.z, v.w) {}

    constexpr Vector4 ToVector4() const { return {r, g, b, a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    constexpr bool operator==(const Color&) const = default;
};

inline constexpr Color Color::kClear{0, 0, 0, 0};
inline constexpr Color Color::kBlack{0, 0, 0, 1};
inline constexpr Color Color::kWhite{1, 1, 1, 1};

constexpr Color operator+(Color a, Color b) { return Color(a.ToVector4() + b.ToVector4()); }
constexpr Color operator-(Color a, Color b) { return Color(a.ToVector4() - b.ToVector4()); }
constexpr Color operator*(Color a, Color b) { return Color(Scale(a.ToVector4(), b.ToVector4())); }
constexpr Color operator*(Color color, float s) { return Color(color.ToVector4() * s); }
constexpr Color& operator*=(Color& a, Color b) { return a = a * b; }

constexpr Color Lerp(Color from, Color to, float t) { return from + (to - from) * Clamp01(t); }
constexpr bool Approximately(Color a, Color b) { return Approximately(a.ToVector4(), b.ToVector4()); }

/// A colour as vertices and textures hold it: one byte a channel, red first in memory.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : r(r), g(g), b(b), a(a) {}
    /// Each channel is clamped to [0, 1], times 255, rounded half to even. NaN gives 0.
    explicit Color32(Color color) : Color32(ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)) {}

    constexpr Color ToColor() const { return Color(Vector4(r, g, b, a) / 255); }

    constexpr bool operator==(const Color32&) const = default;

private:
    static uint8_t ToByte(float channel) { return SaturatingCast<uint8_t>(RoundHalfEven(channel * 255)); }
};

}  // namespace platform
