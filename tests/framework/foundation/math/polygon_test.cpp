/*
 * Checks polygon code against answers worked out by hand or by the small area helpers below.
 * Triangulation, union and the point, sampling, outline, overlap and offset helpers are exercised
 * in turn. Two planes are in use: Vector2 points are taken as (x, y), while Vector3 and Vertex
 * points lie on the ground and are flattened to (x, z), with y as height. Winding matters
 * throughout: triangles come out clockwise, and the contours given to union and to the offset run
 * clockwise with x right and z up. The triangulation and overlap tests also check that lists
 * borrowed from the shared ListPool have gone back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "framework/foundation/containers/list_pool.h"
#include "framework/foundation/math/mesh_trianglator.h"
#include "framework/foundation/math/polygen.h"
#include "framework/foundation/math/polygen_utils.h"
#include "platform/graphics/texture.h"
#include "platform/math/random.h"
#include "tests/support/error_of.h"
#include "tests/support/near_vector.h"
#include "tests/support/seeded_random.h"

namespace keln {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace PU = PolygenUtils;

/// Twice the signed area, positive counter-clockwise: the independent shoelace sum.
double Shoelace(std::span<const Vector2> points) {
    double sum = 0;
    for (size_t q = 0; q < points.size(); ++q) {
        // Adding the size before subtracting one keeps the unsigned index from wrapping at q = 0,
        // where the previous point is the last one. An empty span skips the loop, so the remainder
        // by zero is not reached.
        const Vector2 p = points[(q + points.size() - 1) % points.size()];
        // The factors are widened to double before multiplying, so little is lost when large
        // products nearly cancel.
        sum += double{p.x} * points[q].y - double{p.y} * points[q].x;
    }
    // The halving yields the area itself: an anticlockwise unit square sums to 2 and returns 1, a
    // clockwise one returns -1.
    return sum / 2;
}

double SignedArea(Vector2 a, Vector2 b, Vector2 c) {
    // Half the cross product of the two edges leaving a, so the sign gives the winding: (0, 0),
    // (1, 0), (0, 1) gives 0.5, and swapping two corners gives -0.5.
    return ((double{b.x} - a.x) * (double{c.y} - a.y) - (double{b.y} - a.y) * (double{c.x} - a.x)) / 2;
}

/// A star-shaped simple polygon: corners at rising angles about a centre, at random distances.
std::vector<Vector2> Star(support::SeededRandom& random, int corners, Vector2 centre, bool anticlockwise) {
    std::vector<Vector2> points;
    for (int at = 0; at < corners; ++at) {
        // Each corner stays within the middle of its own sector, so neighbours are between 0.2 and
        // 1.8 sectors apart and the angles strictly rise. With four corners the widest gap is 162
        // degrees, under a half turn; with three it can reach 216, but three corners cannot cross
        // themselves anyway.
        const double angle = 2 * std::numbers::pi * (at + random.Between(0.1f, 0.9f)) / corners;
        const float radius = random.Between(1, 10);
        points.push_back(centre + Vector2(float(std::cos(angle)), float(std::sin(angle))) * radius);
    }
    if (!anticlockwise) std::reverse(points.begin(), points.end());
    return points;
}

TEST(MeshTrianglator, SmallCasesWindClockwise) {
    const Vector2 triangle[] = {{0, 0}, {1, 0}, {0, 1}};
    // The input runs anticlockwise, yet 1, 0, 2 visits (1, 0), (0, 0), (0, 1), which has signed
    // area -0.5: the output winding does not follow the input's.
    EXPECT_THAT(MeshTrianglator(triangle).Triangulate(), ElementsAre(1, 0, 2));
    const Vector2 square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    MeshTrianglator squareCut(square);
    const std::vector<Triangle> halves = squareCut.Caculate();
    ASSERT_EQ(halves.size(), 2u);
    for (const Triangle& t : halves) EXPECT_LT(SignedArea(square[t.a], square[t.b], square[t.c]), 0);
    EXPECT_EQ(squareCut.bounds, Rect(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(squareCut.Area(), 1);

    const Vector2 two[] = {{0, 0}, {4, 2}};
    MeshTrianglator few(two);
    // Stale entries show that the list is emptied even when there are too few points for a
    // triangle. The bounds are still worked out from the two points.
    std::vector<int32_t> indices{7, 7, 7};
    few.Triangulate(indices);
    EXPECT_THAT(indices, IsEmpty());
    EXPECT_EQ(few.bounds, Rect(0, 0, 4, 2));
    EXPECT_EQ(MeshTrianglator(std::span<const Vector2>()).Area(), 0);

    // No three of these points enclose any area, so there is no ear to cut; the search has to give
    // up rather than loop, and still hand back its pooled list.
    const Vector2 collinear[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    EXPECT_THAT(MeshTrianglator(collinear).Triangulate(), IsEmpty());
    EXPECT_EQ(ListPool<int32_t>::countActive(), 0);

    // Ground-plane points are read as (x, z).
    const Vector3 ground[] = {{0, 5, 0}, {1, 5, 0}, {0, 5, 1}};
    // Reading (x, y) instead would put all three points on the line y = 5 and give no triangles.
    EXPECT_THAT(MeshTrianglator(ground).Triangulate(), ElementsAre(1, 0, 2));
    const Vertex corners[] = {{0, 0, 1, 0}, {1, 1, 1, 0}, {2, 0, 1, 1}};
    EXPECT_THAT(MeshTrianglator(corners).Triangulate(), ElementsAre(1, 0, 2));
}

TEST(MeshTrianglator, TrianglesOfSimplePolygonsSumToTheShoelaceArea) {
    support::SeededRandom random(11);
    for (int round = 0; round < 200; ++round) {
        const int corners = 3 + random.Below(30);
        // Alternating the winding covers both input directions, while the expected triangles stay
        // clockwise in either case.
        const bool anticlockwise = round % 2 == 0;
        const std::vector<Vector2> polygon = Star(random, corners, {random.Between(-50, 50), 3}, anticlockwise);
        const std::vector<int32_t> indices = MeshTrianglator(polygon).Triangulate();
        // Cutting n corners yields n - 2 triangles of three indices. This has to be an assertion
        // that stops the test, because the loop below reads indices in threes.
        ASSERT_EQ(indices.size(), size_t(corners - 2) * 3) << round;
        double sum = 0;
        for (size_t at = 0; at < indices.size(); at += 3) {
            const double area = SignedArea(polygon[indices[at]], polygon[indices[at + 1]], polygon[indices[at + 2]]);
            // Zero is allowed because a very thin triangle may round to no area. With no triangle
            // turned the other way, areas adding up to the polygon's mean that overlaps cannot be
            // hidden by cancelling.
            EXPECT_LE(area, 0) << round;
            sum -= area;
        }
        // The tolerance is relative, a thousandth of the area, since the random radii make the
        // polygons differ widely in size.
        EXPECT_NEAR(sum, std::abs(Shoelace(polygon)), 1e-3 * std::abs(Shoelace(polygon))) << round;
    }
}

TEST(MeshTrianglator, SnipRefusesCornersOutsideTheOrder) {
    const Vector2 triangle[] = {{0, 0}, {1, 0}, {0, 1}};
    const MeshTrianglator cut(triangle);
    const int32_t order[] = {0, 1, 2};
    EXPECT_TRUE(cut.Snip(0, 1, 2, 3, order));
    // Swapping the last two corners makes the candidate clockwise, which is a plain "no" and not
    // an error.
    EXPECT_FALSE(cut.Snip(0, 2, 1, 3, order));
    const std::string refused = "The ear's corners must lie among the first n entries of the order.";
    // The first three arguments are positions in the order, not point numbers: with n = 3 the
    // valid ones are 0 to 2. The next call fails because n = 4 exceeds the three entries of the
    // order.
    EXPECT_EQ(support::ErrorOf([&] { cut.Snip(0, 1, 3, 3, order); }), refused);
    EXPECT_EQ(support::ErrorOf([&] { cut.Snip(0, 1, 2, 4, order); }), refused);
    const int32_t wrong[] = {0, 1, 9};
    EXPECT_EQ(support::ErrorOf([&] { cut.Snip(0, 1, 2, 3, wrong); }),
              "The order names a point that the polygon does not have.");
    // A point on an edge counts as inside here, unlike in PolygenUtils::InsideTriangle below.
    EXPECT_TRUE(MeshTrianglator::inside_triangle({0, 0}, {1, 0}, {0, 1}, {0.5f, 0}));
    EXPECT_FALSE(MeshTrianglator::inside_triangle({0, 0}, {1, 0}, {0, 1}, {0.6f, 0.6f}));
}

/// A clockwise square, seen from above with x right and z up.
std::vector<Vector3> Square(float x, float z, float side) {
    return {{x, 0, z}, {x, 0, z + side}, {x + side, 0, z + side}, {x + side, 0, z}};
}

double GroundArea(const std::vector<Vector3>& contour) {
    std::vector<Vector2> flat;
    for (const Vector3& p : contour) flat.emplace_back(p.x, p.z);
    // The absolute value makes the result independent of the contour's winding.
    return std::abs(Shoelace(flat));
}

TEST(Polygen, UnionOfOverlappingSquaresOutlinesBoth) {
    const std::optional<std::vector<Polygen>> united = Polygen(Square(0, 0, 2)).Union(Polygen(Square(1, 1, 2)));
    ASSERT_TRUE(united);
    ASSERT_EQ(united->size(), 1u);
    // Three corners of each square stay on the outline and two crossings, at (1, 2) and (2, 1),
    // join them: 3 + 3 + 2 = 8. The area is 4 + 4 - 1 = 7.
    EXPECT_EQ(united->front().nodes.size(), 8u);
    EXPECT_NEAR(GroundArea(united->front().nodes), 7, 1e-5);

    EXPECT_FALSE(Polygen(Square(0, 0, 1)).Union(Polygen(Square(5, 5, 1))));
    // Squares that only share the edge x = 1 are not united, just like squares that lie apart.
    EXPECT_FALSE(Polygen(Square(0, 0, 1)).Union(Polygen(Square(1, 0, 1))));
    // One inside the other: the bounds overlap but no edges cross.
    EXPECT_FALSE(Polygen(Square(0, 0, 4)).Union(Polygen(Square(1, 1, 1))));
    EXPECT_EQ(Polygen::get_rect(Square(1, 2, 3)), Rect(1, 2, 3, 3));
}

TEST(Polygen, UnionEndsOnQuadsFarFromTheOrigin) {
    support::SeededRandom random(5);
    for (int round = 0; round < 300; ++round) {
        const auto quad = [&](Vector2 centre) {
            const float turn = random.Between(0, 6.28f);
            std::vector<Vector3> corners;
            for (int at = 0; at < 4; ++at) {
                // Subtracting quarter turns lists the corners clockwise, the winding that Square
                // uses too.
                const float angle = turn - at * std::numbers::pi_v<float> / 2;
                corners.emplace_back(centre.x + 10 * std::cos(angle), random.Between(0, 1),
                                     centre.y + 10 * std::sin(angle));
            }
            return corners;
        };
        // Around 1000 neighbouring floats are roughly 0.0001 apart, so computed crossings are
        // rounded far more coarsely than near the origin. The walk along the two outlines must
        // still come to an end.
        const Polygen a(quad({1000, 1000}));
        const Polygen b(quad({1000 + random.Between(-8, 8), 1000 + random.Between(-8, 8)}));
        if (const auto united = a.Union(b)) {
            for (const Polygen& contour : *united) {
                // Two convex quads have 8 corners and cross in at most 8 points, so a longer
                // contour would mean that the walk had gone round more than once.
                EXPECT_LE(contour.nodes.size(), 16u) << round;
                EXPECT_LE(GroundArea(contour.nodes), GroundArea(a.nodes) + GroundArea(b.nodes) + 1e-2) << round;
            }
        }
    }
}

TEST(Polygen, LineCrossingInterpolatesAlongItself) {
    const Polygen::Line line{{0, 0, 0}, {4, 8, 4}};
    Vector3 at;
    // On the ground the lines cross at (2, 2), halfway along the first. The height 4 is halfway
    // from 0 to 8 on the line the method is called on; the other line is at height 0 there.
    EXPECT_TRUE(line.intersect({{0, 0, 4}, {4, 0, 0}}, at));
    EXPECT_EQ(at, Vector3(2, 4, 2));
    EXPECT_FALSE(line.intersect({{5, 0, 0}, {6, 0, 0}}, at));
    // A miss resets the output, so the crossing found before does not linger.
    EXPECT_EQ(at, Vector3());
}

TEST(PolygenUtils, PointTests) {
    const Vertex corners[] = {{0, 0, 0, 0}, {1, 4, 0, 0}, {2, 0, 0, 4}};
    EXPECT_TRUE(PU::InsideTriangle(corners, {1, 1}, 0, 1, 2));
    // Either winding of the three corners is accepted.
    EXPECT_TRUE(PU::InsideTriangle(corners, {1, 1}, 0, 2, 1));
    // (2, 0) lies on the edge from (0, 0) to (4, 0) and counts as outside.
    EXPECT_FALSE(PU::InsideTriangle(corners, {2, 0}, 0, 1, 2));
    // Corner numbers beyond the list or below zero, and an empty list, answer false instead of
    // raising an error.
    EXPECT_FALSE(PU::InsideTriangle(corners, {1, 1}, 0, 1, 3));
    EXPECT_FALSE(PU::InsideTriangle(corners, {1, 1}, -1, 1, 2));
    EXPECT_FALSE(PU::InsideTriangle({}, {1, 1}, 0, 1, 2));
    EXPECT_EQ(PU::max_value(3, 9, -1), 9);
    EXPECT_EQ(PU::min_value(3, 9, -1), -1);

    // A diamond: a ray at the height of its side corners passes from below to above there.
    const Vector2 diamond[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    EXPECT_TRUE(PU::Contains({0, 0}, diamond));
    EXPECT_TRUE(PU::Contains({-0.5f, 0}, diamond));
    EXPECT_FALSE(PU::Contains({2, 0}, diamond));
    // Through the lowest corner the ray counts two crossings, through the highest none: outside both times.
    EXPECT_FALSE(PU::Contains({-3, -1}, diamond));
    EXPECT_FALSE(PU::Contains({-3, 1}, diamond));
    EXPECT_TRUE(PU::Contains({-0.99f, 0}, diamond));
}

TEST(PolygenUtils, RandomPointsSpreadByArea) {
    // A triangle of area 2 in (x, z), and one of area 18 beside it.
    const Vector3 contour[] = {{0, 0, 0}, {2, 1, 0}, {0, 1, 2}, {10, 0, 0}, {16, 0, 0}, {10, 0, 6}};
    const Triangle tris[] = {{0, 1, 2}, {3, 4, 5}};
    Random random(3);
    int inSmall = 0;
    for (int round = 0; round < 4000; ++round) {
        const Vector3 p = PU::RandomPosition3(contour, tris, &random);
        // The ground outline of the first triangle is x + z <= 2; the slack absorbs float
        // rounding. The two regions are at least 8 apart in x, so a point cannot count for both.
        const bool small = p.x + p.z <= 2 + 1e-4f && p.x >= 0 && p.z >= 0;
        const bool large = p.x >= 10 && p.z >= 0 && (p.x - 10) + p.z <= 6 + 1e-4f;
        EXPECT_TRUE(small || large) << p.x << " " << p.z;
        inSmall += small;
    }
    // The weights are the 3D areas: the small triangle is tilted, with √6 against 18.
    const double share = std::sqrt(6.0) / (std::sqrt(6.0) + 18);
    // The expected share is about 0.12. Over 4000 draws its standard deviation is near 0.005, so
    // 0.02 leaves room for about four of them.
    EXPECT_NEAR(inSmall / 4000.0, share, 0.02);

    EXPECT_EQ(PU::RandomPosition2(contour, {}, &random), Vector2());
    EXPECT_EQ(PU::random_triangle(contour, {}), nullptr);
    // The result points into the caller's span, so it is valid only as long as those triangles
    // are.
    EXPECT_EQ(PU::random_triangle(contour, std::span(tris, 1)), &tris[0]);
    const Vector2 flat = PU::RandomPosition2(contour, std::span(tris, 1));
    EXPECT_TRUE(flat.x >= 0 && flat.y >= 0 && flat.x + flat.y <= 2 + 1e-4f);
    // The contour has corners 0 to 5, so the 6 is refused although the first triangle is sound.
    const Triangle bad[] = {{0, 1, 2}, {0, 1, 6}};
    EXPECT_EQ(support::ErrorOf([&] { PU::RandomPosition2(contour, bad); }),
              "A triangle names a corner that the contour does not have.");
}

TEST(PolygenUtils, ConvexOutlineWrapsClockwiseFromTheLeft) {
    std::vector<Vector2> corners{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}};
    // The inner point is left out, and the start is repeated at the end to close the outline.
    EXPECT_THAT(PU::CreateConvexOutside(corners),
                ElementsAre(Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0), Vector2(0, 0)));
    // A point on an edge is dropped.
    std::vector<Vector2> withEdgePoint{{0, 0}, {0, 0.5f}, {0, 1}, {1, 1}, {1, 0}};
    EXPECT_THAT(PU::CreateConvexOutside(withEdgePoint),
                ElementsAre(Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0), Vector2(0, 0)));
    // Only copies of one point, and a point that is not a number: the walk ends.
    std::vector<Vector2> copies{{2, 2}, {2, 2}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    // With only one distinct point there is nothing to close, so the start is not repeated.
    // Ordered comparisons with NaN are false, so code that picks points by comparing must not wait
    // for that point to be used up.
    EXPECT_THAT(PU::CreateConvexOutside(copies), ElementsAre(Vector2(2, 2)));
    std::vector<Vector2> none;
    EXPECT_EQ(support::ErrorOf([&] { PU::CreateConvexOutside(none); }), "An outline needs at least one point.");
}

TEST(PolygenUtils, ConcaveWalkVisitsEveryPointOnceAndEndsOnDuplicates) {
    std::vector<Vector2> corners{{1, 0}, {0, 0}, {0, 1}, {3, 3}, {1, 1}};
    // The walk starts at the left and goes on to a nearest remaining point: from (0, 0) both (0,
    // 1) and (1, 0) are at distance 1, and (0, 1) is taken. The result is not closed, unlike the
    // convex outline.
    EXPECT_THAT(PU::CreateConcaveOutside(corners),
                ElementsAre(Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0), Vector2(3, 3)));
    // The walk consumes its input, so a caller who still needs the points must keep a copy.
    EXPECT_THAT(corners, IsEmpty());
    std::vector<Vector2> one{{4, 4}};
    EXPECT_THAT(PU::CreateConcaveOutside(one), ElementsAre(Vector2(4, 4)));
    std::vector<Vector2> copies{{0, 0}, {0, 0}, {0, 0}};
    EXPECT_THAT(PU::CreateConcaveOutside(copies), ElementsAre(Vector2(0, 0)));
    // Far apart points are reached without walking every ring between them.
    std::vector<Vector2> far{{0, 0}, {1e6f, 1e6f}};
    EXPECT_THAT(PU::CreateConcaveOutside(far), ElementsAre(Vector2(0, 0), Vector2(1e6f, 1e6f)));

    const Ref<PixelTexture> texture = Create<PixelTexture>(4, 3);
    // A single half-transparent pixel is enough to be reported, at its own pixel coordinates.
    texture->SetPixel(2, 1, Color(1, 1, 1, 0.5f));
    EXPECT_THAT(PU::GetTextureContours(texture), ElementsAre(Vector2(2, 1)));
}

TEST(PolygenUtils, OverlapOutlinesTheSharedPart) {
    const Vector2 a[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    const Vector2 b[] = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};
    std::vector<Vector2> shared{{9, 9}};
    EXPECT_TRUE(PU::Overlap(a, b, shared));
    // The shared part is the unit square from (1, 1) to (2, 2), listed clockwise and closed. The
    // earlier (9, 9) is gone: the output is replaced, not extended.
    EXPECT_THAT(shared, ElementsAre(Vector2(1, 2), Vector2(2, 2), Vector2(2, 1), Vector2(1, 1), Vector2(1, 2)));
    EXPECT_TRUE(PU::Overlap(a, b));
    const Vector2 apart[] = {{5, 5}, {6, 5}, {6, 6}};
    EXPECT_FALSE(PU::Overlap(a, apart, shared));
    // The list still held the previous outline, so a miss has to clear it.
    EXPECT_THAT(shared, IsEmpty());
    // Two points enclose nothing, so there is no area to share.
    const Vector2 line[] = {{0, 0}, {1, 1}};
    EXPECT_FALSE(PU::Overlap(a, line));
    EXPECT_EQ(ListPool<Vector2>::countActive(), 0);
}

TEST(PolygenUtils, ExpendMovesCornersOutAndKeepsHeights) {
    // Clockwise seen from above: the offset goes outward.
    const std::vector<Vector3> square = Square(0, 0, 2);
    std::vector<Vector3> grown{{7, 7, 7}};
    PU::Expend(square, grown, 1);
    // Here the output is appended to, so (7, 7, 7) stays in front. An offset of 1 moves both edges
    // at a corner, taking (0, 0) to (-1, -1).
    EXPECT_THAT(grown, ElementsAre(Vector3(7, 7, 7), Vector3(-1, 0, -1), Vector3(-1, 0, 3), Vector3(3, 0, 3),
                                   Vector3(3, 0, -1)));
    const Vertex repeated[] = {{0, 0, 5, 0}, {1, 0, 5, 0}, {2, 0, 5, 2}, {3, 2, 5, 2}, {4, 2, 5, 0}};
    std::vector<Vector3> out;
    PU::Expend(repeated, out, 1);
    ASSERT_EQ(out.size(), 5u);
    // Beside the repeated corner an edge has no direction, so the turn there counts as the least one, 1e-5, and
    // those two corners are thrown far out along the other edge.
    EXPECT_THAT(out[0], support::NearVector({1e5f, 5, 0}, 1));
    EXPECT_THAT(out[1], support::NearVector({0, 5, 1e5f}, 1));
    EXPECT_THAT(out[2], support::NearVector({-1, 5, 3}));
    EXPECT_EQ(out[4].y, 5);
}

}  // namespace
}  // namespace keln
