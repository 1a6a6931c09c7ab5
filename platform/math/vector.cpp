/*
 * Builds the display text of two- and three-component vectors with fmt.
 */
#include "platform/math/vector.h"

#include <fmt/core.h>

namespace platform {

std::string ToString(Vector2 v) { return fmt::format("({}, {})", v.x, v.y); }
std::string ToString(Vector3 v) { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }

}  // namespace platform
