#pragma once

namespace platform {

/// Smooth gradient (Perlin) noise in [0, 1] with features about one unit wide. It is 0.5 where both coordinates are
/// whole or one is not finite, does not repeat, and is the same on every device.
float GradientNoise(float x, float y);

}  // namespace platform
