/*
 * Checks that a mesh derives its normals, tangents and bounds correctly and that it refuses data
 * that would make its parts disagree. Derived data is recomputed on request, and tangents need
 * normals first. The revision in its geometry tells whether a call changed anything.
 */
#include "platform/graphics/mesh.h"

#include "platform/core/error.h"
#include "tests/support/near_vector.h"
#include "tests/support/quad_mesh.h"

namespace platform {
namespace {

using support::NearVector;

TEST(Mesh, RecomputesNormalsTangentsAndBounds) {
    const Ref<Mesh> mesh = support::QuadMesh();
    // A tiny piece of ground: u runs along x, and v along z.
    constexpr float kSide = 1e-3f;
    // The sides are so short that their cross product is only about 1e-6 long, which a careless
    // cut-off for zero-length normals would discard.
    mesh->SetVertices(std::vector<Vector3>{{0, 2, 0}, {0, 2, kSide}, {kSide, 2, kSide}, {kSide, 2, 0}});
    // Setting vertices leaves the bounds alone: they are still those of the quad, 1 by 1 and flat
    // in z.
    EXPECT_EQ(mesh->bounds.size(), Vector3(1, 1, 0));
    mesh->RecomputeBounds();
    EXPECT_THAT(mesh->bounds.max(), NearVector({kSide, 2, kSide}));

    // Without normals there is nothing to build on, so no tangents appear.
    mesh->RecomputeTangents();
    EXPECT_TRUE(mesh->tangents().empty());
    mesh->RecomputeNormals();
    mesh->RecomputeTangents();
    for (int i = 0; i < 4; ++i) {
        const Vector4 tangent = mesh->tangents()[i];
        EXPECT_THAT(mesh->normals()[i], NearVector(Vector3::kUp));
        EXPECT_THAT(tangent.xyz(), NearVector(Vector3::kRight));
        // Up cross right is (0, 0, -1), so w must be -1 to point along z, the way v grows.
        EXPECT_THAT(Cross(mesh->normals()[i], tangent.xyz()) * tangent.w, NearVector(Vector3::kForward));
    }

    // With all coordinates equal, u has no direction. The tangent must still have unit length.
    mesh->SetUvs(0, std::vector<Vector2>(4));
    mesh->RecomputeTangents();
    EXPECT_FLOAT_EQ(mesh->tangents()[0].xyz().magnitude(), 1);
}

TEST(Mesh, RefusesWhatWouldLeaveItInconsistent) {
    const Ref<Mesh> mesh = support::QuadMesh();
    // Compared again after the refused calls, none of which may change the mesh.
    const uint64_t revision = mesh->geometry().revision;
    EXPECT_THROW(mesh->SetVertices(std::vector<Vector3>(3)), ArgumentError);
    EXPECT_THROW(mesh->SetColors(std::vector<Color>(5)), ArgumentError);
    EXPECT_THROW(mesh->SetUvs(4, std::vector<Vector2>(4)), OutOfRangeError);
    EXPECT_THROW(mesh->SetTriangles(std::vector{0, 1}), ArgumentError);
    EXPECT_THROW(mesh->SetTriangles(std::vector{0, 1, 4}), OutOfRangeError);
    EXPECT_THROW(mesh->SetTriangles(std::vector{0, 1, -1}), OutOfRangeError);
    EXPECT_THROW(mesh->SetTriangles(std::vector{0, 1, 2}, 2), OutOfRangeError);
    EXPECT_EQ(mesh->geometry().revision, revision);

    // Growing is allowed, and the coordinates grow along to six.
    mesh->SetVertices(std::vector<Vector3>(6));
    mesh->SetTriangles(std::vector{3, 4, 5}, 1);
    EXPECT_EQ(mesh->uvs().size(), 6u);
    EXPECT_NE(mesh->geometry().revision, revision);
    EXPECT_NE(mesh->geometry(0).revision, mesh->geometry(1).revision);

    mesh->Clear();
    // Three vertices were refused above, but after Clear no triangle needs a fourth.
    mesh->SetVertices(std::vector<Vector3>(3));
    EXPECT_EQ(mesh->subMeshCount(), 1);
    EXPECT_TRUE(mesh->uvs().empty() && mesh->triangles().empty());
}

}  // namespace
}  // namespace platform
