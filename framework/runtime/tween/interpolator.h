#pragma once

#include <memory>

#include "framework/foundation/vocabulary.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/vector.h"

namespace keln {

/// What every interpolator is, whatever its value type: the factory keeps them side by side.
class IInterpolator {
public:
    virtual ~IInterpolator() = default;
};

/// The value of a tween between a start and an end value for a progress (0 at the start, 1 at the end; eased progress
/// may lie outside), and the sum of two values, for tweens whose end is an offset from the start.
///
/// The blends below are stateless: one shared `instance()` of each serves every tween, on the main thread.
template <class T>
class Interpolator : public IInterpolator {
public:
    virtual T Add(T lhs, T rhs) const = 0;
    virtual T Interpolate(T startValue, T endValue, float time) = 0;
};

/// Shares one object of each blend. `Self` is made on first use and lives as long as the process.
template <class Self, class T>
class SharedInterpolator : public Interpolator<T> {
public:
    static const std::shared_ptr<Self>& instance() {
        static const std::shared_ptr<Self> shared = std::make_shared<Self>();
        return shared;
    }
};

/// The difference is taken in 32-bit integers, wrapping; the result rounds half to even and saturates.
class IntInterpolator final : public SharedInterpolator<IntInterpolator, int32_t> {
public:
    int32_t Add(int32_t lhs, int32_t rhs) const override;
    int32_t Interpolate(int32_t startValue, int32_t endValue, float time) override;
};

class FloatInterpolator final : public SharedInterpolator<FloatInterpolator, float> {
public:
    float Add(float lhs, float rhs) const override { return lhs + rhs; }
    float Interpolate(float startValue, float endValue, float time) override {
        return (endValue - startValue) * time + startValue;
    }
};

class Vector2Interpolator final : public SharedInterpolator<Vector2Interpolator, Vector2> {
public:
    Vector2 Add(Vector2 lhs, Vector2 rhs) const override { return lhs + rhs; }
    Vector2 Interpolate(Vector2 startValue, Vector2 endValue, float time) override;
};

class Vector3Interpolator final : public SharedInterpolator<Vector3Interpolator, Vector3> {
public:
    Vector3 Add(Vector3 lhs, Vector3 rhs) const override { return lhs + rhs; }
    Vector3 Interpolate(Vector3 startValue, Vector3 endValue, float time) override;
};

class Vector4Interpolator final : public SharedInterpolator<Vector4Interpolator, Vector4> {
public:
    Vector4 Add(Vector4 lhs, Vector4 rhs) const override { return lhs + rhs; }
    Vector4 Interpolate(Vector4 startValue, Vector4 endValue, float time) override;
};

class RectInterpolator final : public SharedInterpolator<RectInterpolator, Rect> {
public:
    Rect Add(Rect lhs, Rect rhs) const override;
    Rect Interpolate(Rect startValue, Rect endValue, float time) override;
};

/// The only blend that clamps its progress, to 0..1; the sum is not clamped.
class ColorInterpolator final : public SharedInterpolator<ColorInterpolator, Color> {
public:
    Color Add(Color lhs, Color rhs) const override;
    Color Interpolate(Color startValue, Color endValue, float time) override;
};

/// Euler angles in degrees, each turned along the shorter arc. The result is not wrapped: 350 to 10 runs to 370.
class EulerInterpolator final : public SharedInterpolator<EulerInterpolator, Vector3> {
public:
    Vector3 Add(Vector3 lhs, Vector3 rhs) const override { return lhs + rhs; }
    Vector3 Interpolate(Vector3 startValue, Vector3 endValue, float time) override;

    /// One angle. At exactly ±180 apart it turns the plain way.
    static float lerp(float a, float b, float t);
};

}  // namespace keln
