/*
 * Tests whether a straight shield wall is hit by circles, flying segments and sectors, all judged
 * in the ground plane of x and z. One constant shield serves the tests, so distances can be read
 * off against a wall at z = 2. The shapes' corner, end and text output is checked as well.
 */
#include "framework/foundation/math/hit_shapes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/error_of.h"
#include "tests/support/near_vector.h"

namespace keln {
namespace {

using support::NearVector;

// At the origin, facing +z: the wall runs along z = 2 from x = 2 (its right end) to x = -2.
constexpr ShapeShield kShield{.width = 4, .distance = 2, .orient = 0, .position = {}};

TEST(ShapeShield, WallEndsAndTurns) {
    EXPECT_THAT(Vector3(kShield.rightEnd()), NearVector({2, 2, 0}));
    EXPECT_THAT(Vector3(kShield.leftEnd()), NearVector({-2, 2, 0}));
    ShapeShield turned = kShield;
    turned.orient = 90;
    turned.position = {1, 5, 1};
    // The ends are points of the ground plane, so z appears as the second coordinate and the
    // height 5 is dropped. Facing +x, the wall stands at x = 1 + 2 and reaches 2 to either side of
    // z = 1.
    EXPECT_THAT(Vector3(turned.rightEnd()), NearVector({3, -1, 0}));
    EXPECT_THAT(Vector3(turned.leftEnd()), NearVector({3, 3, 0}));
}

TEST(ShapeShield, CircleMustBeInFrontAndReachTheWall) {
    // A centre short of the wall's line never hits, however large the radius.
    EXPECT_FALSE(kShield.Hit(ShapeCircle{{0, 0, 1.99f}, 100}));
    EXPECT_TRUE(kShield.Hit(ShapeCircle{{1, 0, 2}, 0.1f}));
    // Height is ignored, and a circle that just touches the wall counts as a hit.
    EXPECT_TRUE(kShield.Hit(ShapeCircle{{0, 9, 3}, 1}));
    EXPECT_FALSE(kShield.Hit(ShapeCircle{{0, 0, 3}, 0.99f}));
    // The centre is one unit past the right end, so the distance is measured to that end.
    EXPECT_FALSE(kShield.Hit(ShapeCircle{{3, 0, 2}, 0.5f}));
    EXPECT_TRUE(kShield.Hit(ShapeCircle{{3, 0, 2}, 1}));
}

TEST(ShapeShield, SegmentMustFlyAgainstTheFacing) {
    EXPECT_TRUE(kShield.Hit(ShapeSegment{{0, 0, 5}, {0, 0, -1}, 0.2f, 10}));
    EXPECT_FALSE(kShield.Hit(ShapeSegment{{0, 0, 5}, {0, 0, 1}, 0.2f, 10}));
    EXPECT_FALSE(kShield.Hit(ShapeSegment{{0, 0, 1}, {0, 0, -1}, 0.2f, 10}));
    // The segment stops at z = 2.2, and half its thickness, 0.1, does not bridge the gap of 0.2.
    EXPECT_FALSE(kShield.Hit(ShapeSegment{{0, 0, 5}, {0, 0, -1}, 0.2f, 2.8f}));
    // Passing beside the right end, one unit away: half the thickness must exceed that.
    EXPECT_FALSE(kShield.Hit(ShapeSegment{{3, 0, 5}, {0, 0, -1}, 2, 10}));
    EXPECT_TRUE(kShield.Hit(ShapeSegment{{3, 0, 5}, {0, 0, -1}, 2.5f, 10}));
}

TEST(ShapeShield, SectorTakesCrossingsOnTheWallOnly) {
    // Both crossings are on the wall, at about x = ±1.80. Each is 31 degrees off the heading, yet
    // the hit stands though half the angle is 30.
    EXPECT_TRUE(kShield.Hit(ShapeSector{{0, 0, 5}, 180, 60, 3.5f}));
    EXPECT_FALSE(kShield.Hit(ShapeSector{{0, 0, 5}, 0, 60, 3.5f}));
    EXPECT_FALSE(kShield.Hit(ShapeSector{{0, 0, 5}, 180, 60, 2.9f}));
    // A sector that starts behind the wall misses it, even with a full turn and a long radius.
    EXPECT_FALSE(kShield.Hit(ShapeSector{{0, 0, 1}, 0, 360, 50}));
    // The circle crosses the wall's line at x = ±2.65, beyond both ends of the wall.
    EXPECT_FALSE(kShield.Hit(ShapeSector{{0, 0, 5}, 180, 360, 4}));
    // One crossing lies on the wall, 31 degrees off the heading.
    EXPECT_FALSE(kShield.Hit(ShapeSector{{2.5f, 0, 5}, 180, 60, 3.5f}));
    EXPECT_TRUE(kShield.Hit(ShapeSector{{2.5f, 0, 5}, 180, 64, 3.5f}));
}

TEST(ShapeSegment, StripCornersEndAndText) {
    const ShapeSegment segment{{0, 0, 0}, {0, 0, 2}, 2, 3};
    // The direction has length 2 but only its heading counts: the end lies 3 units away.
    EXPECT_EQ(segment.end(), Vector3(0, 0, 3));
    Vector3 corners[5];
    segment.Fill(corners);
    // The strip reaches half the thickness to each side, and the fifth element stays untouched.
    EXPECT_THAT(corners, ::testing::ElementsAre(Vector3(1, 0, 0), Vector3(1, 0, 3), Vector3(-1, 0, 3),
                                                Vector3(-1, 0, 0), Vector3()));
    Vector3 few[3];
    EXPECT_EQ(support::ErrorOf([&] { segment.Fill(few); }), "A segment's strip needs room for four corners.");
    // Without a direction the end falls on the start.
    EXPECT_EQ(ShapeSegment({{1, 2, 3}, {}, 1, 4}).end(), Vector3(1, 2, 3));
    EXPECT_EQ(segment.ToString(), "segement(P:(0f,0f,0f), fwd: (0f,0f,2f),thick:2,len:3)");
    EXPECT_EQ(kShield.ToString(), "shield(P:(0f,0f,0f), rot:0, w:4, d:2 )");
}

}  // namespace
}  // namespace keln
