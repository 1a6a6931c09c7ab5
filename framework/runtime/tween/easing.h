#pragma once

#include <cstdint>

#include "framework/foundation/vocabulary.h"
#include "platform/core/error.h"

namespace keln {

/// The easing kinds. `Curve` makes a tween evaluate its own curve in place of a formula.
enum class EaseType : int32_t {
    Linear = 0,
    Bounce = 1,
    BackEaseIn = 2,
    BackEaseOut = 3,
    BackEaseInOut = 4,
    CircEaseIn = 5,
    CircEaseOut = 6,
    CircEaseInOut = 7,
    CubicEaseIn = 8,
    CubicEaseOut = 9,
    CubicEaseInOut = 10,
    ExpoEaseIn = 11,
    ExpoEaseOut = 12,
    ExpoEaseInOut = 13,
    QuadEaseIn = 14,
    QuadEaseOut = 15,
    QuadEaseInOut = 16,
    QuartEaseIn = 17,
    QuartEaseOut = 18,
    QuartEaseInOut = 19,
    QuintEaseIn = 20,
    QuintEaseOut = 21,
    QuintEaseInOut = 22,
    SineEaseIn = 23,
    SineEaseOut = 24,
    SineEaseInOut = 25,
    Spring = 26,
    Curve = 27,
};

/// From linear progress to eased progress. A plain function: a tween calls one every step.
using TweenEasingCallback = float (*)(float time);

/// An operation that this build does not have.
class NotImplementedError : public Error {
public:
    using Error::Error;
};

/// The easing functions: pure single-precision functions of the progress, the same on every device. Only `Spring`
/// clamps its input; the others take eased overshoot as it comes. Some ends are inexact on purpose (`ExpoEaseOut(1)` is
/// 1 − 2⁻¹⁰, `SineEaseIn(1)` is 0.9999997), and tweens that use them stop just short of their end value.
namespace TweenEasingFunctions {

/// `Linear` for 0 and 27; a `NotImplementedError` for any value outside 0..27.
TweenEasingCallback GetFunction(EaseType easeType);

float Linear(float elapse);
float Bounce(float elapse);
float EaseInBack(float elapse);
float EaseOutBack(float elapse);
float EaseInOutBack(float elapse);
float EaseInCirc(float elapse);
float EaseOutCirc(float elapse);
float EaseInOutCirc(float elapse);
float EaseInCubic(float elapse);
float EaseOutCubic(float elapse);
float EaseInOutCubic(float elapse);
float EaseInExpo(float elapse);
float EaseOutExpo(float elapse);
float EaseInOutExpo(float elapse);
float EaseInQuad(float elapse);
float EaseOutQuad(float elapse);
float EaseInOutQuad(float elapse);
float EaseInQuart(float elapse);
float EaseOutQuart(float elapse);
float EaseInOutQuart(float elapse);
float EaseInQuint(float elapse);
float EaseOutQuint(float elapse);
float EaseInOutQuint(float elapse);
float EaseInSine(float elapse);
float EaseOutSine(float elapse);
float EaseInOutSine(float elapse);
float Spring(float elapse);

}  // namespace TweenEasingFunctions
}  // namespace keln
