#pragma once

#include <cstdint>

#include "framework/foundation/vocabulary.h"

namespace keln {

/// How `FloatMathExtensions::Compare` relates its first value to its second. Content stores these numbers.
enum class ValueCompareType : int32_t { Less = 0, LessEqual = 1, Equal = 2, GreatEqual = 3, Great = 4, NotEqual = 5 };

/// Float helpers for widgets, conditions and script code. Stateless; any thread.
namespace FloatMathExtensions {

inline float Sqr(float scalar) { return scalar * scalar; }

/// Clamped to [min, max] when min < max, then rounded to `decimals` places, halves to even. Throws `OutOfRangeError`
/// unless `decimals` is in [0, 15].
float Limit(float a, float min, float max, int32_t decimals);

/// Whether `a` lies between `b` and `c`, in either order, with a slack of 1e-8 at the ends; above `c` in [b, c] the
/// slack is 1e-6.
bool Between(float a, float b, float c);

/// False for a `method` outside the enumeration. Two NaNs count as equal.
bool Compare(float a, float b, ValueCompareType method);
bool Compare(double a, double b, ValueCompareType method);
bool Compare(int32_t a, int32_t b, ValueCompareType method);

/// The least power of two from 1 to 4096 that is at least `val`; past 4096, 16384, as atlases have always been sized.
int32_t GetNextPow(int32_t val);
/// `val` truncated toward zero first.
int32_t GetNextPow(float val);

}  // namespace FloatMathExtensions
}  // namespace keln
