/*
 * Checks grids of quads built in two ways: as a mesh lying on the ground, and as plain lists
 * standing in the xy plane. Both number their vertices row by row with x running fastest, so a
 * grid of c by r cells has (c + 1) * (r + 1) of them, and both join them with the same index
 * pattern. Grids that cannot be built are refused with an error.
 */
#include "framework/foundation/math/quad_generator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/graphics/mesh.h"
#include "tests/support/error_of.h"

namespace keln {
namespace {

using ::testing::ElementsAre;

TEST(QuadGenerator, GroundGridOfTwoByOne) {
    const Ref<Mesh> mesh = QuadGenerator::Generate(4, 1, 2, 1, 0.25f);
    EXPECT_THAT(mesh->vertices(), ElementsAre(Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(4, 0, 0), Vector3(0, 0, 1),
                                              Vector3(2, 0, 1), Vector3(4, 0, 1)));
    // The margin 0.25 is taken off both ends, leaving 0.5 to spread over the cells: the middle
    // column gets 0.25 + 0.5 / 2 = 0.5.
    EXPECT_THAT(mesh->uvs(0), ElementsAre(Vector2(0.25f, 0.25f), Vector2(0.5f, 0.25f), Vector2(0.75f, 0.25f),
                                          Vector2(0.25f, 0.75f), Vector2(0.5f, 0.75f), Vector2(0.75f, 0.75f)));
    // With three vertices in a row, the cell at 0 has 3 and 4 above 0 and 1, giving (0, 3, 4) and
    // (4, 1, 0). The next cell is the same plus one.
    EXPECT_THAT(mesh->triangles(0), ElementsAre(0, 3, 4, 4, 1, 0, 1, 4, 5, 5, 2, 1));
    EXPECT_EQ(mesh->bounds, Bounds({2, 0, 0.5f}, {2, 0, 0.5f}));
    // Seen from above the cells face up.
    for (const Vector3& normal : mesh->normals()) EXPECT_EQ(normal, Vector3(0, 1, 0));
    EXPECT_EQ(mesh->tangents().size(), 6u);

    // Filling again replaces what was there.
    QuadGenerator::Generate(mesh, 1, 1, 1, 1, 0);
    EXPECT_EQ(mesh->vertexCount(), 4);
    // One cell has two vertices in a row, so the vertex above 0 is now 2.
    EXPECT_THAT(mesh->triangles(0), ElementsAre(0, 2, 3, 3, 1, 0));
}

TEST(QuadGenerator, ListGridCountsFromZero) {
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<int32_t> indices;
    QuadGenerator::Generator({0, 0, 4, 2}, {0, 0, 1, 1}, positions, uvs, indices, 2, 1, 0.1f);
    // The first rectangle places the grid, 4 wide and 2 high, and the second gives the texture
    // range, which the margin 0.1 narrows to 0.1 to 0.9.
    EXPECT_THAT(positions, ElementsAre(Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(4, 0, 0), Vector3(0, 2, 0),
                                       Vector3(2, 2, 0), Vector3(4, 2, 0)));
    EXPECT_EQ(uvs[0], Vector2(0.1f, 0.1f));
    EXPECT_FLOAT_EQ(uvs[5].x, 0.9f);
    EXPECT_FLOAT_EQ(uvs[5].y, 0.9f);
    EXPECT_THAT(indices, ElementsAre(0, 3, 4, 4, 1, 0, 1, 4, 5, 5, 2, 1));
}

TEST(QuadGenerator, RefusesGridsItCannotIndex) {
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<int32_t> indices;
    EXPECT_EQ(support::ErrorOf([&] { QuadGenerator::Generator({}, {}, positions, uvs, indices, 0, 1, 0); }),
              "A grid of 0 by 1 cells cannot be made.");
    EXPECT_EQ(support::ErrorOf([] { QuadGenerator::Generate(1, 1, 2, -1, 0); }),
              "A grid of 2 by -1 cells cannot be made.");
    // This would need 100001 * 100001 vertices, about 10 billion, far beyond what an int32_t index
    // can name.
    EXPECT_EQ(support::ErrorOf([] { QuadGenerator::Generate(1, 1, 100000, 100000, 0); }),
              "A grid of 100000 by 100000 cells cannot be made.");
    // The refusal comes before anything is added to these lists.
    EXPECT_TRUE(positions.empty() && indices.empty());
}

}  // namespace
}  // namespace keln
