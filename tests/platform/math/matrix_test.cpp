/*
 * Checks the storage order, composition, inversion and projections of 4x4 matrices. Expected
 * points come from quaternion and vector arithmetic or from view volumes worked out by hand, and
 * are compared within a tolerance where rounding enters.
 */
#include "platform/math/matrix.h"

#include "tests/support/near_vector.h"

namespace platform {
namespace {

using support::NearVector;

const Vector3 kShift(4, -5, 6);
const Vector3 kStretch(2, -3, 0.5f);
const Vector3 kPoint(1, 2, 3);

Quaternion Tilt() { return Quaternion::Euler(20, 50, 110); }

TEST(Matrix, ElementsAreStoredColumnAfterColumn) {
    Matrix4x4 m = Matrix4x4::Translate(kShift);
    // Row 2, column 1 is stored at 2 + 1 * 4 = 6; likewise index 13 is row 1 of column 3.
    m(2, 1) = 9;
    EXPECT_EQ(m[6], 9);
    EXPECT_EQ(m[13], -5);
    EXPECT_EQ(m.row(2), Vector4(0, 9, 1, 6));
    EXPECT_EQ(m.column(3), Vector4(kShift, 1));
}

TEST(Matrix, ScalesThenRotatesThenTranslates) {
    const Vector3 direction = Tilt() * Scale(kStretch, kPoint);
    const Matrix4x4 product = Matrix4x4::Translate(kShift) * Matrix4x4::Rotate(Tilt()) * Matrix4x4::Scale(kStretch);
    for (const Matrix4x4& m : {Matrix4x4::TRS(kShift, Tilt(), kStretch), product}) {
        EXPECT_THAT(m.MultiplyVector(kPoint), NearVector(direction));
        EXPECT_THAT(m.MultiplyPoint3x4(kPoint), NearVector(direction + kShift));
    }
}

TEST(Matrix, InverseUndoesPlacementsAndProjections) {
    for (const Matrix4x4& m : {Matrix4x4::TRS(kShift, Tilt(), kStretch), Matrix4x4::Perspective(60, 1.5f, 1, 50),
                               Matrix4x4::TRS({}, Tilt(), kStretch * 1e-16f)}) {
        EXPECT_THAT(Inverse(m).MultiplyPoint(m.MultiplyPoint(kPoint)), NearVector(kPoint));
    }
    // A zero scale flattens one axis, so no inverse exists and the zero matrix is returned.
    EXPECT_EQ(Inverse(Matrix4x4::TRS(kShift, Tilt(), {1, 0, 1})), Matrix4x4::kZero);
}

TEST(Matrix, ProjectionsTakeTheViewVolumeToTheUnitCube) {
    // At 90 degrees the half height equals the distance and the aspect doubles the width: 1 by 0.5
    // at the near plane, 20 by 10 at the far one. The view looks along negative z.
    const Matrix4x4 perspective = Matrix4x4::Perspective(90, 2, 0.5f, 10);
    EXPECT_THAT(perspective.MultiplyPoint({-1, -0.5f, -0.5f}), NearVector({-1, -1, -1}));
    EXPECT_THAT(perspective.MultiplyPoint({20, 10, -10}), NearVector({1, 1, 1}));

    const Matrix4x4 flat = Matrix4x4::Orthographic(1, 5, -2, 6, 0, 10);
    EXPECT_THAT(flat.MultiplyPoint({1, -2, 0}), NearVector({-1, -1, -1}));
    EXPECT_THAT(flat.MultiplyPoint({5, 6, -10}), NearVector({1, 1, 1}));
}

}  // namespace
}  // namespace platform
