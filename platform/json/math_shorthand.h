#pragma once

#include "platform/json/json.h"
#include "platform/reflect/value.h"

namespace platform {

/// Reads a colour from "#RRGGBB", "#RRGGBBAA" or [r, g, b], and a rotation from three Euler angles in degrees. Null for
/// any other JSON or type. Any thread.
Value ReadMathShorthand(const Json& json, const Type& type);

}  // namespace platform
