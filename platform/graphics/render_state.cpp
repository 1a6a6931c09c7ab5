/*
 * Writes a plain number into one field of a render state, but only when it lies between 0 and the
 * highest value the field can take; otherwise the state is left untouched.
 */
#include "platform/graphics/render_state.h"

namespace platform {
namespace {

// The test comes before the cast, so 256 for a byte mask is dropped instead of wrapping to 0.
// `last` must be the highest enumerator: one added after it is refused until the call below names
// it.
template <class T>
void SetUpTo(T& field, int32_t value, T last) {
    if (value >= 0 && value <= static_cast<int32_t>(last)) field = static_cast<T>(value);
}

}  // namespace

void SetStateField(RenderState& state, StateField field, int32_t value) {
    constexpr uint8_t kAllBits = 255;
    switch (field) {
        case StateField::SourceBlend:
            return SetUpTo(state.sourceBlend, value, BlendFactor::OneMinusSrcAlpha);
        case StateField::DestinationBlend:
            return SetUpTo(state.destinationBlend, value, BlendFactor::OneMinusSrcAlpha);
        case StateField::Cull:
            return SetUpTo(state.cull, value, CullMode::Back);
        case StateField::DepthTest:
            return SetUpTo(state.depthTest, value, Comparison::Always);
        case StateField::DepthWrite:
            // As a number, `true` is 1, so only 0 and 1 are taken.
            return SetUpTo(state.depthWrite, value, true);
        case StateField::ColorMask:
            return SetUpTo(state.colorMask, value, kAllColorChannels);
        case StateField::StencilReference:
            return SetUpTo(state.stencil.reference, value, kAllBits);
        case StateField::StencilTest:
            return SetUpTo(state.stencil.test, value, Comparison::Always);
        case StateField::StencilOperation:
            return SetUpTo(state.stencil.operation, value, StencilOperation::Replace);
        case StateField::StencilReadMask:
            return SetUpTo(state.stencil.readMask, value, kAllBits);
        case StateField::StencilWriteMask:
            return SetUpTo(state.stencil.writeMask, value, kAllBits);
    }
}

}  // namespace platform
