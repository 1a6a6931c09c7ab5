/*
 * Provides a GoogleMock matcher that compares vectors by their distance and prints both in a
 * failure message.
 */
#pragma once

#include <gmock/gmock.h>

#include "platform/math/vector.h"

namespace support {
namespace detail {

MATCHER_P2(WithinDistance, expected, tolerance, "is near " + platform::ToString(expected)) {
    *result_listener << "which is " << platform::ToString(arg);
    // A distance equal to the tolerance still matches; a NaN distance fails this comparison.
    return platform::Distance(arg, expected) <= tolerance;
}

}  // namespace detail

/// EXPECT_THAT(position, NearVector({1, 2, 3})). NaN is near nothing.
inline auto NearVector(platform::Vector3 expected, float tolerance = 1e-5f) {
    return detail::WithinDistance(expected, tolerance);
}

}  // namespace support
