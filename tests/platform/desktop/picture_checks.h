#pragma once

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <cstdlib>

#include "platform/core/atomic_file.h"
#include "platform/graphics/bitmap.h"

namespace platform {

inline void PrintTo(Color32 color, std::ostream* out) {
    *out << fmt::format("({}, {}, {}, {})", color.r, color.g, color.b, color.a);
}

namespace desktop_test {

inline constexpr Color kRed(1, 0, 0), kGreen(0, 1, 0), kBlue(0, 0, 1);

/// Drivers round a blend in their own ways.
MATCHER_P(LooksLike, color, "looks like " + testing::PrintToString(Color32(color))) {
    const Color32 wanted(color);
    return std::max({std::abs(arg.r - wanted.r), std::abs(arg.g - wanted.g), std::abs(arg.b - wanted.b),
                     std::abs(arg.a - wanted.a)}) <= 2;
}

/// For a person to look at: saves it under the test's name, in the folder that KELN_TEST_PICTURES names, if any.
inline void OfferToLookAt(const Bitmap& picture) {
    const char* folder = std::getenv("KELN_TEST_PICTURES");
    if (!folder) return;
    const char* test = testing::UnitTest::GetInstance()->current_test_info()->name();
    WriteFileAtomically(fmt::format("{}/{}.png", folder, test), picture.EncodePng());
}

}  // namespace desktop_test
}  // namespace platform
