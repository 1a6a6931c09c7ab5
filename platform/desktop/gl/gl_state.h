#pragma once

#include <optional>

#include "platform/graphics/render_state.h"
#include "platform/math/color.h"

namespace platform {

/// The context's blending, tests and masks, set only when they are to change. Main thread only.
class GlState {
public:
    void Apply(const RenderState& state);
    /// Wipes the bound framebuffer, whatever the masks were.
    void Clear(std::optional<Color> color, bool depthAndStencil);

private:
    std::optional<RenderState> current_;
};

}  // namespace platform
