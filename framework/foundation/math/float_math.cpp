/*
 * Stateless number helpers: rounding within limits, range tests with a little slack, comparison by
 * a stored operator, and power-of-two sizes. The `Compare` overloads share `CompareBy`, and the
 * float `GetNextPow` converts and calls the integer one.
 */
#include "framework/foundation/math/float_math.h"

#include <cmath>
#include <type_traits>

#include "platform/core/error.h"
#include "platform/core/numeric.h"
#include "platform/math/scalar.h"

namespace keln::FloatMathExtensions {
namespace {

/// Two NaNs count as equal.
template <class Number>
bool CompareBy(Number a, Number b, ValueCompareType method) {
    bool bothNaN = false;
    // Only `Equal` and `NotEqual` use this; for two NaNs `LessEqual` and `GreatEqual` are still
    // false.
    if constexpr (std::is_floating_point_v<Number>) bothNaN = std::isnan(a) && std::isnan(b);
    switch (method) {
        case ValueCompareType::Less:
            return a < b;
        case ValueCompareType::LessEqual:
            return a <= b;
        case ValueCompareType::Equal:
            return a == b || bothNaN;
        case ValueCompareType::GreatEqual:
            return a >= b;
        case ValueCompareType::Great:
            return a > b;
        case ValueCompareType::NotEqual:
            return a != b && !bothNaN;
    }
    return false;
}

}  // namespace

float Limit(float a, float min, float max, int32_t decimals) {
    if (decimals < 0 || decimals > 15) throw OutOfRangeError("Rounding digits must be between 0 and 15, inclusive.");
    // Limits that are equal or reversed switch the clamp off. With 0 decimals and limits 0 and 10,
    // 2.5 gives 2, 3.5 gives 4 and 12 gives 10.
    if (min < max) a = Clamp(a, min, max);
    const double scale = std::pow(10.0, decimals);
    return static_cast<float>(RoundHalfEven(static_cast<double>(a) * scale) / scale);
}

bool Between(float a, float b, float c) {
    const double d1 = a - b;
    const double d2 = a - c;
    // The first half covers b ≥ a ≥ c, the second b ≤ a ≤ c: 2 between 1 and 3 has d1 = 1 and d2 =
    // -1 and passes by the second.
    return (d1 < 1e-8 && d2 > -1e-8) || (d2 < 1e-6 && d1 > -1e-8);
}

bool Compare(float a, float b, ValueCompareType method) { return CompareBy<double>(a, b, method); }
bool Compare(double a, double b, ValueCompareType method) { return CompareBy(a, b, method); }
bool Compare(int32_t a, int32_t b, ValueCompareType method) { return CompareBy(a, b, method); }

int32_t GetNextPow(int32_t val) {
    for (int32_t power = 1; power <= 4096; power *= 2) {
        // 5 gives 8; zero and negative values give 1 at once.
        if (power >= val) return power;
    }
    return 16384;
}

int32_t GetNextPow(float val) { return GetNextPow(SaturatingCast<int32_t>(val)); }

}  // namespace keln::FloatMathExtensions
