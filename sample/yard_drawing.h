#pragma once

#include "native/tarnvek.h"
#include "platform/math/rect.h"
#include "platform/math/vector.h"

namespace yard {

/// Where a yard position (x, z in metres) lies in the view's rectangle, the yard fitted into it and centred; `scale`
/// receives the pixels per metre.
platform::Vector2 ToLocal(const platform::Rect& area, cpp_vector3 p, float& scale);

}  // namespace yard
