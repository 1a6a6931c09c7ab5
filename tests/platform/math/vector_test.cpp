#include "platform/math/vector.h"

#include <gtest/gtest.h>

#include "platform/math/color.h"

namespace platform {
namespace {

TEST(Scalar, EdgesOfRanges) {
    EXPECT_EQ(Clamp(0, 5, 3), 5);
    EXPECT_EQ(Lerp(2, 4, 1.5f), 4);
    EXPECT_EQ(LerpUnclamped(2, 4, 1.5f), 5);
    EXPECT_EQ(InverseLerp(4, 2, 2.5f), 0.75f);
    EXPECT_EQ(InverseLerp(2, 4, 9), 1);
    EXPECT_EQ(InverseLerp(3, 3, 3), 0);
    EXPECT_EQ(Repeat(-30, 360), 330);
    EXPECT_EQ(Repeat(720, 360), 0);
}

TEST(Vector, NormalisesToZeroAtTheThresholdAndBelow) {
    EXPECT_EQ(Normalized(Vector3(0, 3, -4)), Vector3(0, 0.6f, -0.8f));
    EXPECT_EQ(Normalized(Vector2(1.1e-5f, 0)), Vector2::kRight);
    EXPECT_EQ(Normalized(Vector2(1e-5f, 0)), Vector2::kZero);
    EXPECT_EQ(Normalized(Vector3(NAN, 1, 0)), Vector3::kZero);
}

TEST(Vector, EqualityIsExactAndApproximatelyIsNot) {
    EXPECT_NE(Vector3(0, 0, 9e-6f), Vector3::kZero);
    EXPECT_TRUE(Approximately(Vector3(0, 0, 9e-6f), Vector3::kZero));
    EXPECT_FALSE(Approximately(Vector3(0, 9e-6f, 9e-6f), Vector3::kZero));
    EXPECT_FALSE(Approximately(Color::kBlack, Color::kClear));
}

TEST(Vector, Products) {
    EXPECT_EQ(Cross(Vector3::kUp, Vector3::kForward), Vector3::kRight);
    EXPECT_EQ(Cross({1, 2, 3}, {4, 5, 7}), Vector3(-1, 5, -3));
    EXPECT_EQ(Dot(Vector4(1, 2, 3, 4), Vector4(1, 10, 100, 1000)), 4321);
}

TEST(Color, BytesRoundHalfToEvenAndSaturate) {
    EXPECT_EQ(Color32(Color(0.5f / 255, 1.5f / 255, 2.5f / 255, 0.5f)), Color32(0, 2, 2, 128));
    EXPECT_EQ(Color32(Color(-0.1f, 1.1f, NAN, INFINITY)), Color32(0, 255, 0, 255));
}

TEST(Color, EveryByteSurvivesTheRoundTrip) {
    for (int value = 0; value < 256; ++value) {
        const Color32 bytes(value, 255 - value, value / 2, value ^ 0x55);
        EXPECT_EQ(Color32(bytes.ToColor()), bytes);
    }
    EXPECT_EQ(Color32(255, 255, 255).ToColor(), Color::kWhite);
}

}  // namespace
}  // namespace platform
