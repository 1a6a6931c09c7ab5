#pragma once

#include <cstdint>

// Materials and content hold these as numbers, so the numbering is fixed.

namespace platform {

enum class BlendFactor : int32_t {
    Zero,
    One,
    DstColor,
    SrcColor,
    OneMinusDstColor,
    SrcAlpha,
    OneMinusSrcColor,
    DstAlpha,
    OneMinusDstAlpha,
    SrcAlphaSaturate,
    OneMinusSrcAlpha,
};

/// Of the new value with the stored one. `Off` passes like `Always`.
enum class Comparison : int32_t { Off, Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };

enum class StencilOperation : int32_t { Keep, Zero, Replace };

/// Which faces are left out.
enum class CullMode : int32_t { Off, Front, Back };

/// A colour mask has one bit a channel: red 1, green 2, blue 4, alpha 8.
inline constexpr uint8_t kAllColorChannels = 15;

struct StencilState {
    uint8_t reference = 0;
    Comparison test = Comparison::Always;
    /// Done where the stencil and depth tests pass.
    StencilOperation operation = StencilOperation::Keep;
    uint8_t readMask = 255;
    uint8_t writeMask = 255;

    bool operator==(const StencilState&) const = default;
};

/// How a pass's fragments reach the target. The defaults suit an opaque surface.
struct RenderState {
    BlendFactor sourceBlend = BlendFactor::One;
    BlendFactor destinationBlend = BlendFactor::Zero;
    CullMode cull = CullMode::Back;
    Comparison depthTest = Comparison::LessEqual;
    bool depthWrite = true;
    uint8_t colorMask = kAllColorChannels;
    StencilState stencil{};

    bool operator==(const RenderState&) const = default;
};

/// The parts of a `RenderState` that a shader can leave to its materials.
enum class StateField : int32_t {
    SourceBlend,
    DestinationBlend,
    Cull,
    DepthTest,
    DepthWrite,
    ColorMask,
    StencilReference,
    StencilTest,
    StencilOperation,
    StencilReadMask,
    StencilWriteMask,
};

/// A value that means nothing for the field leaves it as it is.
void SetStateField(RenderState& state, StateField field, int32_t value);

/// Lower queues are drawn first. Those above `kLastOpaque` are drawn from back to front.
namespace RenderQueue {
inline constexpr int32_t kOpaque = 2000;
inline constexpr int32_t kLastOpaque = 2500;
inline constexpr int32_t kTransparent = 3000;
}  // namespace RenderQueue

}  // namespace platform
