/*
 * Checks that the quad calls of a vertex stream give the same vertices, extras and indices as four
 * single vertices and two triangles. It also checks that a quad over the vertex limit is refused
 * whole, and that a refill after clearing allocates nothing. One helper builds the expected stream
 * the slow way and another compares all three buffers, so a quad form that gets one of them wrong
 * fails.
 */
#include "platform/canvas/vertex_stream.h"

#include <gmock/gmock.h>

#include "platform/core/error.h"
#include "tests/support/allocation_counter.h"

namespace platform::canvas_test {
namespace {

using testing::ElementsAreArray;

/// The same quad the slow way: its vertices one by one, then its two triangles.
void AddQuadByVertices(VertexStream& stream, std::span<const UiVertex, 4> corners) {
    // Read before the vertices go in, so it is the index of the first corner. For a second quad it
    // is 4, and the indices become 4, 5, 6 and 6, 7, 4.
    const int32_t first = stream.vertexCount();
    for (const UiVertex& corner : corners) stream.AddVertex(corner);
    stream.AddTriangle(first, first + 1, first + 2);
    stream.AddTriangle(first + 2, first + 3, first);
}

void ExpectSame(const VertexStream& actual, const VertexStream& expected) {
    EXPECT_THAT(actual.vertices(), ElementsAreArray(expected.vertices()));
    EXPECT_THAT(actual.extras(), ElementsAreArray(expected.extras()));
    EXPECT_THAT(actual.indices(), ElementsAreArray(expected.indices()));
}

TEST(VertexStream, EachQuadFormMatchesItsVerticesAddedOneByOne) {
    const Color32 color(10, 20, 30, 40);
    const Vector2 min(1, 2), max(5, 7), uvMin(0.25f, 0.5f), uvMax(0.75f, 1);
    std::array<UiVertex, 4> corners;
    // The corners run (1, 2), (1, 7), (5, 7), (5, 2). The texture coordinates below follow the
    // same order, which the form taking two opposite corners has to reproduce.
    const Vector2 points[] = {min, {min.x, max.y}, max, {max.x, min.y}};
    const Vector2 uvs[] = {uvMin, {uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}};
    std::array<Vector3, 4> positions;
    for (int corner = 0; corner < 4; ++corner) {
        positions[corner] = {points[corner].x, points[corner].y, 0};
        corners[corner].position = positions[corner];
        corners[corner].color = color;
        corners[corner].uv0 = {uvs[corner].x, uvs[corner].y, 0, 0};
    }
    // Extras on the third corner only: the extras stop there, and the first corners' extras read as zeros.
    std::array<UiVertex, 4> withExtras = corners;
    withExtras[2].uv1 = {1, 2, 3, 4};
    withExtras[2].normal = {0, 0, -1};

    // A quad before each, so that the indices of the second count from its first vertex.
    VertexStream expected, bySpan, byPositions, byCorners;
    for (VertexStream* stream : {&expected, &bySpan, &byPositions, &byCorners}) AddQuadByVertices(*stream, corners);
    AddQuadByVertices(expected, withExtras);
    AddQuadByVertices(expected, corners);

    bySpan.AddQuad(withExtras);
    bySpan.AddQuad(corners);
    ExpectSame(bySpan, expected);
    // Vertices 0 to 3 are the plain quad, and the third corner of the next quad is vertex 6, so
    // the extras end after 7 entries although the stream holds 12 vertices.
    EXPECT_EQ(bySpan.extras().size(), 7u);

    // The forms without extras match the plain quads.
    VertexStream plain;
    for (int quad = 0; quad < 2; ++quad) AddQuadByVertices(plain, corners);
    byPositions.AddQuad(positions, color, uvs);
    byCorners.AddQuad(min, max, color, uvMin, uvMax);
    ExpectSame(byPositions, plain);
    ExpectSame(byCorners, plain);
}

TEST(VertexStream, QuadPastTheLimitThrowsAndAddsNothing) {
    VertexStream stream;
    // Whole quads first, then single vertices until at most three places are left, so one more
    // quad cannot fit whatever the limit's remainder by four is.
    for (int32_t quad = 0; quad < VertexStream::kMaxVertices / 4; ++quad) stream.AddQuad({}, {1, 1}, {}, {}, {});
    while (stream.vertexCount() < VertexStream::kMaxVertices - 3) stream.AddVertex({}, {}, {});
    const int32_t vertices = stream.vertexCount(), indices = stream.indexCount();
    EXPECT_THROW(stream.AddQuad({}, {1, 1}, {}, {}, {}), OutOfRangeError);
    EXPECT_THROW(stream.AddQuad(std::array<UiVertex, 4>()), OutOfRangeError);
    // Unchanged counts show that a refused quad leaves no partial vertices or indices behind.
    EXPECT_EQ(stream.vertexCount(), vertices);
    EXPECT_EQ(stream.indexCount(), indices);
}

TEST(VertexStream, RefillAfterClearAllocatesNothing) {
    VertexStream stream;
    const auto fill = [&] {
        stream.Clear();
        for (int quad = 0; quad < 1000; ++quad) stream.AddQuad({}, {1, 1}, {}, {}, {});
    };
    fill();
    // Created after the first fill, so the growth of the buffers is not counted. The second fill
    // must then fit in the capacity that Clear kept.
    const support::AllocationCounter allocations;
    fill();
    EXPECT_EQ(allocations.count(), 0u);
}

}  // namespace
}  // namespace platform::canvas_test
