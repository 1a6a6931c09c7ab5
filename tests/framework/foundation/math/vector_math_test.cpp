#include "framework/foundation/math/vector_math.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/foundation/math/float_math.h"
#include "tests/support/error_of.h"
#include "tests/support/log_capture.h"
#include "tests/support/near_vector.h"

namespace keln {
namespace {

using support::NearVector;
using ::testing::ElementsAre;
namespace FM = FloatMathExtensions;
namespace VM = VectorMath;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(FloatMath, NextPowerOfTwoSkipsFromFourThousandToSixteen) {
    const std::pair<int32_t, int32_t> cases[] = {{-5, 1},   {0, 1},       {1, 1},       {3, 4},        {64, 64},
                                                 {65, 128}, {4095, 4096}, {4096, 4096}, {4097, 16384}, {100000, 16384}};
    for (const auto& [value, power] : cases) EXPECT_EQ(FM::GetNextPow(value), power) << value;
    EXPECT_EQ(FM::GetNextPow(3.9f), 4);
    EXPECT_EQ(FM::GetNextPow(4.9f), 4);
    EXPECT_EQ(FM::GetNextPow(kNaN), 1);
}

TEST(FloatMath, BetweenHasAWiderSlackAboveTheSecondBound) {
    EXPECT_TRUE(FM::Between(0.5f, 1, 0));
    EXPECT_TRUE(FM::Between(0.5f, 0, 1));
    EXPECT_TRUE(FM::Between(1 + 5e-7f, 0, 1));
    EXPECT_FALSE(FM::Between(1 + 5e-7f, 1, 0));
    EXPECT_FALSE(FM::Between(-0.01f, 0, 1));
    EXPECT_FALSE(FM::Between(2, 1, 0));
}

TEST(FloatMath, LimitClampsThenRoundsHalfToEven) {
    EXPECT_FLOAT_EQ(FM::Limit(2.345f, 0, 1, 1), 1);
    EXPECT_FLOAT_EQ(FM::Limit(0.25f, 1, 0, 1), 0.2f);
    EXPECT_FLOAT_EQ(FM::Limit(0.75f, 1, 0, 1), 0.8f);
    EXPECT_FLOAT_EQ(FM::Limit(-3.5f, -10, 10, 0), -4);
    EXPECT_FLOAT_EQ(FM::Limit(1.23456f, 0, 5, 3), 1.235f);
    EXPECT_EQ(support::ErrorOf([] { FM::Limit(1, 0, 2, 16); }), "Rounding digits must be between 0 and 15, inclusive.");
    EXPECT_EQ(support::ErrorOf([] { FM::Limit(1, 0, 2, -1); }), "Rounding digits must be between 0 and 15, inclusive.");
}

TEST(FloatMath, CompareByEveryMethodAndNaNEqualsNaN) {
    using enum ValueCompareType;
    const ValueCompareType methods[] = {Less, LessEqual, Equal, GreatEqual, Great, NotEqual};
    // For (1, 2), (2, 2), (3, 2), one row each: the expected result of each method in order.
    const bool expected[3][6] = {{true, true, false, false, false, true},
                                 {false, true, true, true, false, false},
                                 {false, false, false, true, true, true}};
    for (int row = 0; row < 3; ++row) {
        for (int at = 0; at < 6; ++at) {
            EXPECT_EQ(FM::Compare(1.0f + row, 2.0f, methods[at]), expected[row][at]) << row << at;
            EXPECT_EQ(FM::Compare(1.0 + row, 2.0, methods[at]), expected[row][at]) << row << at;
            EXPECT_EQ(FM::Compare(1 + row, 2, methods[at]), expected[row][at]) << row << at;
        }
    }
    EXPECT_FALSE(FM::Compare(1.0f, 1.0f, static_cast<ValueCompareType>(6)));
    EXPECT_FALSE(FM::Compare(1, 1, static_cast<ValueCompareType>(-1)));
    EXPECT_TRUE(FM::Compare(kNaN, kNaN, Equal));
    EXPECT_FALSE(FM::Compare(double(kNaN), double(kNaN), NotEqual));
    EXPECT_FALSE(FM::Compare(kNaN, 1.0f, Equal));
    EXPECT_TRUE(FM::Compare(kNaN, 1.0f, NotEqual));
}

TEST(VectorMath, PlaneProductsAndSigns) {
    EXPECT_EQ(VM::Cross({1, 0}, {0, 1}), 1);
    EXPECT_EQ(VM::Sign({1, 0}, {0, 1}), 1);
    EXPECT_EQ(VM::Sign({0, 1}, {1, 0}), -1);
    EXPECT_EQ(VM::Sign({1, 1}, {2, 2}), 0);
    EXPECT_EQ(VM::Sign({kNaN, 0}, {1, 1}), 1);
    EXPECT_EQ(VM::GetPerp({1, 0}), Vector2(0, 1));
    EXPECT_EQ(VM::LeftOf({0, 1}, {0, 0}, {1, 0}), 1);
    EXPECT_EQ(VM::LeftOf({0, -1}, {0, 0}, {1, 0}), -1);
    EXPECT_EQ(VM::Projection({3, 4}, {2, 0}), Vector2(3, 0));
    EXPECT_TRUE(VM::IsParrallel({1, 0}, {-3, 0}));
    EXPECT_TRUE(VM::IsParrallel({0, 2}, {0, 5}));
    EXPECT_TRUE(VM::IsParrallel({}, {}));
    EXPECT_FALSE(VM::IsParrallel({1, 0}, {1, 1e-3f}));
    EXPECT_NEAR(VM::DegreeTo({1, 0}, {0, 5}), 90, 1e-4);
    EXPECT_NEAR(VM::CalcOrientV2({1, 0}), 90, 1e-4);
    EXPECT_TRUE(VM::Inside({2, 3}, {1, 1}, {1, 2}));
    EXPECT_FALSE(VM::Inside({2.01f, 3}, {1, 1}, {1, 2}));
    EXPECT_EQ(VM::RoundToInt(Vector2(2.5f, -1.5f)), Vector2(2, -2));
    EXPECT_EQ(VM::Truncate(Vector2(3, 4), 1), Vector2(0.6f, 0.8f));
    EXPECT_EQ(VM::Truncate(Vector2(3, 4), 6), Vector2(3, 4));
    const Vector2 turned = VM::Rotate(Vector2(1, 0), 90);
    EXPECT_NEAR(turned.x, 0, 1e-6);
    EXPECT_NEAR(turned.y, 1, 1e-6);
}

TEST(VectorMath, SegmentDistancesClampWhereLineDistancesDoNot) {
    // Beyond b, before a, and over the middle.
    EXPECT_FLOAT_EQ(VM::DistanceToSegment(Vector2(5, 4), {0, 0}, {2, 0}), 5);
    EXPECT_FLOAT_EQ(VM::SqrDistanceToSegment(Vector2(-1, 0), {0, 0}, {2, 0}), 1);
    EXPECT_FLOAT_EQ(VM::DistanceToSegment(Vector2(1, -2), {0, 0}, {2, 0}), 2);
    EXPECT_FLOAT_EQ(VM::DistanceToLine(Vector2(5, 3), {0, 0}, {2, 0}), 3);
    EXPECT_FLOAT_EQ(VM::SqrDistanceToLine(Vector2(-7, 2), {0, 0}, {2, 0}), 4);
    EXPECT_EQ(VM::NearestToSegment({5, 1, 0}, {0, 0, 0}, {2, 0, 0}), Vector3(2, 0, 0));
    EXPECT_EQ(VM::NearestToLine({5, 1, 0}, {0, 0, 0}, {2, 0, 0}), Vector3(5, 0, 0));
    EXPECT_FLOAT_EQ(VM::DistanceToSegment(Vector3(1, 3, 4), {0, 0, 0}, {2, 0, 0}), 5);
}

TEST(VectorMath, HeadingsTurnForwardTowardRight) {
    EXPECT_EQ(VM::CalcOrientation({0, 0, 1}), 0);
    EXPECT_NEAR(VM::CalcOrientation({1, 0, 0}), 90, 1e-4);
    EXPECT_NEAR(VM::CalcOrientation({0, 0, -1}), 180, 1e-4);
    EXPECT_EQ(VM::CalcOrientation({1e-3f, 0, 1e-3f}), 0);
    EXPECT_THAT(VM::Rotate(Vector3(0, 0, 1), 90), NearVector({1, 0, 0}));
    EXPECT_THAT(VM::Rotate(Vector3(1, 7, 0), 90), NearVector({0, 7, -1}));
    EXPECT_THAT(VM::RotateTo({0, 0, 2}, {-1, 5, 0}), NearVector({-2, 0, 0}));
    // Half a step down, not up: the snap is a floor below the heading less half a step.
    EXPECT_EQ(VM::LimitAngle(100, 4, 0), 0);
    EXPECT_EQ(VM::LimitAngle(136, 4, 0), 90);
    EXPECT_EQ(VM::LimitAngle(44, 4, 0), -90);
    EXPECT_EQ(VM::LimitAngle(44, 4, 10), 10);
}

TEST(VectorMath, SnapsHeadingsToSegments) {
    const std::pair<float, int32_t> cases[] = {{30, 45}, {10, 0}, {350, 0}, {-30, 315}, {22.5f, 45}, {720 + 91, 90}};
    for (const auto& [orient, snapped] : cases) EXPECT_EQ(VM::IntDegree(orient, 8), snapped) << orient;
    EXPECT_EQ(VM::IntDegree(200.0f, 1), 0);
    EXPECT_EQ(support::ErrorOf([] { VM::IntDegree(10.0f, 0); }), "A circle cannot be cut into 0 segments.");

    // The vector form measures from +x toward +z and gives the horizontal part the whole length.
    EXPECT_THAT(VM::IntDegree(Vector3(3, 0, 1), 4), NearVector({3.1622777f, 0, 0}));
    EXPECT_THAT(VM::IntDegree(Vector3(0.2f, 0, 2), 4), NearVector({0, 0, 2.0099752f}));
}

TEST(VectorMath, SectorHoldsItsEdgeButNotItsSides) {
    EXPECT_TRUE(VM::InSector({0, 0, 0}, {0, 0, 0}, 0, 1, 5));
    EXPECT_FALSE(VM::InSector({0, 0, 0}, {0, 0, 0}, 0, 0, 5));
    EXPECT_TRUE(VM::InSector({0, 0, 5}, {0, 0, 0}, 0, 10, 5));
    EXPECT_FALSE(VM::InSector({0, 0, 5.01f}, {0, 0, 0}, 0, 10, 5));
    EXPECT_TRUE(VM::InSector({1, 0, 1}, {0, 0, 0}, 0, 45.01f, 5));
    EXPECT_FALSE(VM::InSector({1, 0, 0}, {0, 0, 0}, 0, 90, 5));
    EXPECT_TRUE(VM::InSector({1, 0, 0}, {0, 0, 0}, 90, 1, 5));
    // Height counts: straight above, the point is 90 degrees off any heading.
    EXPECT_FALSE(VM::InSector({0, 1, 0}, {0, 0, 0}, 0, 80, 5));
}

TEST(VectorMath, UpTruncateRoundAndCentres) {
    Vector3 right, up;
    VM::CalcUp({0, 0, 1}, right, up);
    EXPECT_THAT(right, NearVector({1, 0, 0}));
    EXPECT_THAT(up, NearVector({0, 1, 0}));
    VM::CalcUp({0, -1, 0}, right, up);
    EXPECT_THAT(right, NearVector({1, 0, 0}));
    EXPECT_THAT(up, NearVector({0, 0, 1}));

    EXPECT_THAT(VM::Truncate(Vector3(0, 3, 4), 1, 2), NearVector({0, 1.2f, 1.6f}));
    EXPECT_THAT(VM::Truncate(Vector3(0, 0.3f, 0.4f), 1, 2), NearVector({0, 0.6f, 0.8f}));
    EXPECT_THAT(VM::Truncate(Vector3(0, 3, 4), 2), NearVector({0, 1.2f, 1.6f}));
    EXPECT_EQ(VM::Truncate(Vector3(0, 3, 4), 4, 6), Vector3(0, 3, 4));
    EXPECT_EQ(VM::Round(Vector3(0.125f, 2.5f, -1.25f), 2), Vector3(0.12f, 2.5f, -1.25f));
    EXPECT_EQ(VM::RoundToInt(Vector3(0.5f, 1.5f, -2.5f)), Vector3(0, 2, -2));

    Vector3 centre;
    const Vector3 points[] = {{0, 0, 0}, {2, 4, 6}};
    VM::CalcPolyCenter(points, centre);
    EXPECT_EQ(centre, Vector3(1, 2, 3));
    VM::CalcPolyCenter({}, centre);
    EXPECT_TRUE(VM::IsNaN(centre));

    Matrix4x4 matrix;
    EXPECT_FALSE(VM::IsNaN(matrix));
    matrix[14] = kNaN;
    EXPECT_TRUE(VM::IsNaN(matrix));
    EXPECT_TRUE(VM::IsEqual(Bounds({0, 0, 0}, {1, 1, 1}), Bounds({0, 0, 1e-3f}, {1, 1, 1}), 1e-5f));
    EXPECT_FALSE(VM::IsEqual(Bounds({0, 0, 0}, {1, 1, 1}), Bounds({0, 0, 0}, {1, 1, 1.01f}), 1e-5f));
}

TEST(VectorMath, TextForms) {
    EXPECT_EQ(VM::ToStringF(Vector2(1, 2.5f)), "(1f,2.5f)");
    EXPECT_EQ(VM::ToStringF(Vector3(1, -2, 0.1f)), "(1f,-2f,0.1f)");
    EXPECT_EQ(VM::ToString(Vector3(1, -2, 0.1f)), "(1f,-2f,0.1f)");
    EXPECT_EQ(VM::VString(Vector3(1, -2, 0.1f)), "(1,-2,0.1)");
    EXPECT_EQ(VM::ToStringF(Vector4(1, 2.5f, 0, 1.004f)), "(1.00f,2.50f,0.00f,1.00f)");
    EXPECT_EQ(VM::ToStringF(Quaternion(0, 0, 0, 1)), "(0f,0f,0f,1f)");
    const Vector2 pair[] = {{1, 2}, {3, 4}};
    EXPECT_EQ(VM::ToString(std::span<const Vector2>(pair)), "[ (1, 2) , (3, 4) ]");
    EXPECT_EQ(VM::ToString(std::span<const Vector3>()), "[ ");

    support::LogCapture log;
    const Vector3 points[] = {{1, 2, 3}, {4, 5, 6}};
    VM::PrintVectors(points);
    EXPECT_THAT(log.messages(LogType::Log), ElementsAre("(1, 2, 3)\n(4, 5, 6)\n"));
}

}  // namespace
}  // namespace keln
