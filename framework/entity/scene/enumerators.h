#pragma once

#include <cstdint>

namespace keln {

/// A local axis of a transform: the colliders of spring-bone chains lie along one.
enum class Axis : int32_t { X = 0, Y = 1, Z = 2 };

/// Which camera a scene component is meant for; script code decides what each means.
enum class CameraType : int32_t { SCENE = 0, UI_SCENE = 1, UI_SPACE = 2 };

}  // namespace keln
