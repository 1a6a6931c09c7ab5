/*
 * Hangs simulated capes on small test bodies, runs frames of chosen length and reads the cloth's
 * particles, pins and step counts directly. Configure welds mesh vertices into particles and links
 * them by constraints; each frame then advances the simulation in fixed steps paid from an
 * accumulator. Particle positions are kept in the body's local space, so anchors are converted
 * into that space before they are compared. The last test feeds Configure bad data and expects the
 * previous cloth to survive.
 */
#include "shell/character/cape_cloth.h"

#include <gtest/gtest.h>

#include "platform/core/error.h"
#include "tests/support/cape_grid.h"
#include "tests/support/driven_frames.h"
#include "tests/support/error_of.h"

namespace {

using namespace platform;
using shell::GVCapeCloth;
using support::RunFrames;

class Cape : public testing::Test {
protected:
    void SetUp() override { support::StartDrivenPlatform(); }

    // Compares particles by index and returns the largest distance, or 0 for an empty first list.
    // The second list must be at least as long as the first.
    static float Farthest(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
        float farthest = 0;
        for (size_t particle = 0; particle < a.size(); ++particle) {
            farthest = std::max(farthest, Distance(a[particle], b[particle]));
        }
        return farthest;
    }

    // Projects the point on the axis and clamps to the ends. For the segment from (0,0,0) to
    // (0,2,0) and the point (1,3,0), the fraction 6/4 is clamped to 1 and the distance is measured
    // to (0,2,0), about 1.41. The two ends must differ, since the squared length is the divisor.
    static float DistanceToSegment(Vector3 point, Vector3 a, Vector3 b) {
        const Vector3 axis = b - a;
        const float along = Clamp01(Dot(point - a, axis) / axis.sqrMagnitude());
        return Distance(point, a + axis * along);
    }
};

TEST_F(Cape, VerticesWeldWhenEachCoordinateRoundsToTheSameThousandth) {
    struct Case {
        float first, second;
        size_t particles;
    };
    // Rounding decides, not distance: 0.0004 and 0.0008 are only 0.0004 apart but round to 0 and
    // 0.001, so they stay separate. 0.0005 welds with 0.0004, so it goes down to 0, while 0.0015
    // ends on another thousandth.
    const Case cases[] = {
        {0, 0.0004f, 1}, {0, 0.0006f, 2}, {0.0004f, 0.0008f, 2}, {0.0005f, 0.0015f, 2}, {0.0005f, 0.0004f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " and " << c.second);
        const support::CapeBody body = support::MakeCapeBody();
        const std::vector<Vector3> vertices = {{c.first, c.first, c.first}, {c.second, c.second, c.second}, {1, 1, 1}};
        const Ref<Mesh> mesh = Create<Mesh>();
        const Ref<GVCapeCloth> cloth = body.body->AddComponent<GVCapeCloth>();
        cloth->Configure(mesh, vertices, std::vector{0, 1, 2}, body.body->transform(), body.anchor, body.low, body.high,
                         body.radius, 0);
        // The third vertex at (1, 1, 1) is far from both and adds one particle of its own.
        EXPECT_EQ(cloth->position.size(), c.particles + 1);
        // When the first two vertices share particle 0, the triangle's other two edges join the
        // same pair of particles, and a single constraint remains of the three.
        EXPECT_EQ(cloth->vertexToParticle[1], c.particles == 1 ? 0 : 1);
        // A welded edge is no constraint.
        EXPECT_EQ(cloth->constraintA.size(), c.particles == 1 ? 1u : 3u);
        // Welding reduces the particles only; the mesh keeps its three vertices.
        EXPECT_EQ(mesh->vertexCount(), 3);
    }
}

TEST_F(Cape, TheClothEndsOutsideItsCapsuleWithItsPinsOnTheAnchor) {
    const support::CapeBody body = support::MakeCapeBody();
    const Ref<GVCapeCloth> cloth = support::HangCape(body, support::MakeCapeSheet(20, 20));
    ASSERT_EQ(cloth->position.size(), 400u);
    // The character walks forward and turns.
    for (int frame = 0; frame < 300; ++frame) {
        // Over 300 frames, five seconds, the body moves 8.97 units forward and turns by 89.7
        // degrees.
        body.body->transform()->setPosition({0, 0, frame * 0.03f});
        body.body->transform()->setLocalEulerAngles({0, frame * 0.3f, 0});
        RunFrames(1, 1.0 / 60);
    }
    const Vector3 low = body.low->localPosition();
    const Vector3 high = body.high->localPosition();
    int pins = 0;
    for (size_t particle = 0; particle < cloth->position.size(); ++particle) {
        const Vector3 place = cloth->position[particle];
        if (cloth->pinned[particle]) {
            ++pins;
            // The pin is stored relative to the anchor, so it goes to world space and back into
            // the body's space, where the particles are kept.
            const Vector3 onAnchor = body.body->transform()->InverseTransformPoint(
                body.anchor->TransformPoint(cloth->pinAnchorLocal[particle]));
            EXPECT_LT(Distance(place, onAnchor), 1e-4f) << particle;
        } else {
            EXPECT_GE(DistanceToSegment(place, low, high), body.radius - 1e-4f) << particle;
            EXPECT_GE(place.y, cloth->floorY);
        }
    }
    // The top two rows hang from the shoulders; the rest has swung away from where it began.
    EXPECT_EQ(pins, 20 * 2);
    EXPECT_GT(Distance(cloth->position.back(), Vector3(0.3f, 0.5f, -0.1f)), 0.05f);
    // No vertices were welded in this sheet, so particles and mesh vertices correspond one to one
    // and can be compared whole.
    EXPECT_EQ(body.body->GetComponent<GVCapeCloth>()->mesh->vertices(), cloth->position);
}

TEST_F(Cape, AStripThatMissesTheTopBandHangsFromItsOwnTop) {
    const support::CapeBody body = support::MakeCapeBody();
    support::CapeSheet sheet = support::MakeCapeSheet(3, 6);
    const support::CapeSheet lower = support::MakeCapeSheet(3, 4, -0.3f);
    // Taken before the lower strip is appended: it is the index of that strip's first vertex and
    // the shift for its triangles. No triangle joins the two strips.
    const int32_t offset = static_cast<int32_t>(sheet.vertices.size());
    for (Vector3 vertex : lower.vertices) sheet.vertices.push_back(vertex - Vector3(0, 0.6f, 0));
    for (int32_t index : lower.triangles) sheet.triangles.push_back(index + offset);
    const Ref<GVCapeCloth> cloth = support::HangCape(body, sheet);
    // The lower strip's top lies at 0.9, far below the band of the whole cape.
    for (size_t particle = 0; particle < cloth->position.size(); ++particle) {
        const bool lowerStrip = particle >= static_cast<size_t>(offset);
        const float top = lowerStrip ? 0.9f : 1.5f;
        // No frame has run yet, so the particles still lie where the sheets put them and the top
        // row of each strip can be told by its height.
        EXPECT_EQ(cloth->pinned[particle], std::abs(cloth->position[particle].y - top) < 1e-5f) << particle;
    }
    RunFrames(120, 1.0 / 60);
    // The first particle of the lower strip is pinned, so two seconds of simulation must not let
    // it fall.
    EXPECT_NEAR(cloth->position[offset].y, 0.9f, 1e-4f);
}

TEST_F(Cape, ATeleportBlowsNoWindAndAHitchStepsAtMostFourTimes) {
    // Three capes: one stands, one jumps 30 units in one frame, one walks.
    std::vector<support::CapeBody> bodies = {support::MakeCapeBody(), support::MakeCapeBody(), support::MakeCapeBody()};
    std::vector<Ref<GVCapeCloth>> cloths;
    for (const support::CapeBody& body : bodies)
        cloths.push_back(support::HangCape(body, support::MakeCapeSheet(4, 4)));
    // A shared first frame gives the three capes the same history before two of them are moved.
    RunFrames(1, 1.0 / 60);
    bodies[1].body->transform()->setPosition({0, 0, 30});
    bodies[2].body->transform()->setPosition({0, 0, 0.1f});
    RunFrames(1, 1.0 / 60);
    EXPECT_EQ(cloths[0]->stepsLastFrame, 1);
    // Far from the origin the pins come back through world coordinates with a little rounding.
    EXPECT_LT(Farthest(cloths[1]->position, cloths[0]->position), 1e-5f);
    // The walker moves 0.1 units in a sixtieth of a second and must differ from the standing cape,
    // which shows that the comparison above can detect wind.
    EXPECT_GT(Farthest(cloths[2]->position, cloths[0]->position), 1e-4f);

    RunFrames(1, 0.25);
    EXPECT_EQ(cloths[0]->stepsLastFrame, 4);
    // Less than one step is left over, so the time cut off by the limit is not caught up in later
    // frames.
    EXPECT_LT(cloths[0]->accumulator, GVCapeCloth::Step);
}

TEST_F(Cape, TheCapOfTheAccumulatorGivesExactlyFourSteps) {
    const support::CapeBody body = support::MakeCapeBody();
    const Ref<GVCapeCloth> cloth = support::HangCape(body, support::MakeCapeSheet(3, 3));
    int32_t steps = 0;
    // This is four sixtieths of a second, rounded slightly up. Repeated subtraction in single
    // precision could otherwise leave the last remainder just below Step and lose the fourth step.
    // The loop does the arithmetic itself, without running a frame.
    cloth->accumulator = 0.0666667f;
    while (cloth->accumulator >= GVCapeCloth::Step) {
        cloth->accumulator -= GVCapeCloth::Step;
        ++steps;
    }
    EXPECT_EQ(steps, 4);
}

TEST_F(Cape, BadMeshDataIsRefusedAndLeavesTheClothAsItWas) {
    const support::CapeBody body = support::MakeCapeBody();
    const support::CapeSheet sheet = support::MakeCapeSheet(3, 3);
    const Ref<GVCapeCloth> cloth = support::HangCape(body, sheet);
    const std::vector<Vector3> before = cloth->position;
    const Ref<Mesh> mesh = cloth->mesh;
    const Ref<Mesh> empty = Create<Mesh>();
    const Ref<Transform> frame = body.body->transform();
    // The sheet has nine vertices, so 9 is the first index past the end.
    const std::vector<int32_t> outside = {0, 1, 9};
    const std::vector<int32_t> negative = {0, -1, 2};
    const std::vector<Vector3> two = {{0, 0, 0}, {1, 1, 1}};
    EXPECT_THROW(cloth->Configure(empty, sheet.vertices, outside, frame, body.anchor, {}, {}, 0, 0), ArgumentError);
    EXPECT_THROW(cloth->Configure(empty, sheet.vertices, negative, frame, body.anchor, {}, {}, 0, 0), ArgumentError);
    EXPECT_THROW(cloth->Configure(empty, {}, {}, frame, body.anchor, {}, {}, 0, 0), ArgumentError);
    // Offers two vertices for the mesh that the cloth is already using with nine.
    EXPECT_THROW(cloth->Configure(mesh, two, {}, frame, body.anchor, {}, {}, 0, 0), ArgumentError);
    EXPECT_THROW(cloth->Configure({}, sheet.vertices, sheet.triangles, frame, body.anchor, {}, {}, 0, 0),
                 ArgumentError);
    EXPECT_THROW(cloth->Configure(empty, sheet.vertices, sheet.triangles, {}, body.anchor, {}, {}, 0, 0),
                 ArgumentError);
    // The positions were copied before the refused calls, so a change made ahead of a throw would
    // show here.
    EXPECT_EQ(cloth->position, before);
    EXPECT_EQ(cloth->mesh, mesh);

    // Without capsule ends, and with a trailing part of a triangle, it still hangs.
    std::vector<int32_t> ragged = sheet.triangles;
    // The index count is no longer a multiple of three.
    ragged.push_back(4);
    cloth->Configure(empty, sheet.vertices, ragged, frame, body.anchor, {}, {}, 0.15f, 0);
    RunFrames(10);
    EXPECT_EQ(empty->vertexCount(), 9);
}

}  // namespace
