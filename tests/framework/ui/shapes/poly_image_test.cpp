/*
 * Checks an image that draws its sprite as a rectangle, a rounded rectangle or a polygon that
 * approximates a circle, with a fill amount and a hollow form. Tests change the image through its
 * setters, rebuild the mesh and judge it by area, corners or vertex count, so they do not depend
 * on the full list of vertices. Others cover the hit test, a shape that is refused, and the
 * stencil state below a mask.
 */
#include "framework/ui/shapes/poly_image.h"

#include "platform/core/error.h"
#include "tests/framework/ui/shapes/shape_fixture.h"

namespace keln {
namespace {

using testing::ElementsAre;

// Makes FillMesh public, so that the exception for a refused shape can be caught at the call
// itself.
class Poly final : public PPolyImage_Dll {
public:
    using PPolyImage_Dll::FillMesh;
};

class PolyImage : public ShapeFixture {
protected:
    /// 100 by 100, from (-50, -50) to (50, 50), with a sprite of 32 by 16 pixels.
    Ref<Poly> MakePoly(Rect area = {0, 0, 100, 100}) {
        const Ref<Poly> poly = Add<Poly>(canvas, area);
        poly->setSprite(Cut({0, 0, 32, 16}));
        return poly;
    }
    /// The screen point over a local one of an image placed at (0, 0).
    static bool Hits(const Poly& poly, Vector2 local) {
        const Vector2 size = poly.rectTransform()->rect().size();
        // Local points count from the centre, so half the size is added: (0, 45) on an image of
        // 100 by 100 becomes (50, 95).
        return poly.AcceptsRaycast(local + size / 2, {});
    }
};

TEST_F(PolyImage, ANewImageShowsTheSpriteFittedToItsAspect) {
    const Ref<Poly> poly = MakePoly();
    const VertexStream& mesh = MeshOf(*poly);
    // The sprite is twice as wide as high, so in a square of 100 it is fitted to 100 by 50, from
    // −25 to 25. In the 64 by 64 texture its far corner lies at (32 / 64, 16 / 64) = (0.5, 0.25).
    EXPECT_THAT(QuadCorners(mesh), ElementsAre(Vector2(-50, -25)));
    EXPECT_EQ(mesh.GetVertex(2).position.xy(), Vector2(50, 25));
    EXPECT_EQ(UvAt(mesh, 2), Vector2(0.5f, 0.25f));
    EXPECT_EQ(poly->preferredWidth(), 32);
    EXPECT_EQ(poly->preferredHeight(), 16);
    EXPECT_EQ(poly->flexibleWidth(), -1);

    poly->setKeepAspect(false);
    EXPECT_EQ(MeshOf(*poly).GetVertex(0).position.xy(), Vector2(-50, -50));
    poly->setOverrideSprite(Cut({0, 0, 8, 8}));
    EXPECT_EQ(UvAt(MeshOf(*poly), 2), Vector2(0.5f, 0.25f)) << "the override sprite is only kept";
    poly->setSprite(nullptr);
    EXPECT_EQ(MeshOf(*poly).vertexCount(), 0);
    // Without a sprite nothing is drawn, yet the image still answers with the white texture and
    // not with null.
    EXPECT_EQ(poly->mainTexture(), Ref<Texture>(PixelTexture::White()));
    EXPECT_EQ(poly->preferredWidth(), 0);
}

TEST_F(PolyImage, AFillChangeCountsByItsShareOfOneCornerFromTheStoredAmount) {
    const Ref<Poly> poly = MakePoly();
    poly->setShape(ImageShape::Round);
    // A change is divided by the number of edges, 20 here, before it is weighed. The step from 1
    // to 0.999 gives 0.00005 and is dropped, so the next amount is compared with 1 and not with
    // 0.999: 0.01 / 20 = 0.0005 counts.
    poly->setFillAmount(0.999f);
    EXPECT_EQ(poly->GetValue(), 1) << "0.001 / 20 is too small to count";
    poly->SetValue(0.99f);
    EXPECT_EQ(poly->GetValue(), 0.99f);

    const Ref<Poly> fresh = MakePoly();
    fresh->setShape(ImageShape::Round);
    fresh->SetValue(0);
    EXPECT_EQ(fresh->GetValue(), 0) << "a new image takes 0";
    EXPECT_EQ(MeshArea(MeshOf(*fresh)), 0);
    fresh->SetValue(0.5f);
    fresh->SetValue(1);
    EXPECT_EQ(fresh->GetValue(), 1) << "two amounts within one frame";
    // The sprite's aspect leaves an area of 100 by 50, and its shorter side sets the radius, 25.
    EXPECT_NEAR(MeshArea(MeshOf(*fresh)), Sectors(20, 20, 25), 1e-2) << "a circle of the sprite's aspect";
    fresh->setFillAmount(-3);
    EXPECT_EQ(fresh->fillAmount(), 0);
    fresh->setFillAmount(0.001f);
    EXPECT_EQ(fresh->fillAmount(), 0) << "0.001 / 20 is too small to count";
}

TEST_F(PolyImage, PolygonsCoverTheAreaOfTheirSectorsAndTheRingShowsOneSegmentWhenEmpty) {
    struct Case {
        int edges;
        float fill;
        bool fillCenter;
        double area;
    };
    // The share of the full area that lies outside the inner radius of 50 − 10 = 40: 1 − 1600 /
    // 2500 = 0.36.
    const double ring = 1 - 40.0 * 40 / (50.0 * 50);  // a radius of 50, thickness 10
    // The first argument of Sectors is the number of edges expected. Half of 4 gives 2 when
    // filled, but the ring shows one more, 3, and therefore still 1 of 20 at a fill of 0. A fill
    // of 0.7 with 3 edges comes to 2.1 and gives 2.
    const Case cases[] = {
        {4, 0.5f, true, Sectors(2, 4, 50)},        {4, 0.5f, false, Sectors(3, 4, 50) * ring},
        {20, 1, true, Sectors(20, 20, 50)},        {20, 0, true, 0},
        {20, 0, false, Sectors(1, 20, 50) * ring}, {3, 0.7f, true, Sectors(2, 3, 50)},
    };
    const Ref<Poly> poly = MakePoly();
    // A square sprite fills the square image, so the radius is the full 50 and not the 25 that the
    // fixture's sprite would give.
    poly->setSprite(Cut({0, 0, 16, 16}));
    poly->setShape(ImageShape::Round);
    for (const Case& c : cases) {
        poly->setNumEdge(c.edges);
        poly->setFillAmount(c.fill);
        poly->setFillCenter(c.fillCenter);
        EXPECT_NEAR(MeshArea(MeshOf(*poly)), c.area, 1e-3)
            << c.edges << " at " << c.fill << (c.fillCenter ? " filled" : "");
    }
    poly->setNumEdge(20);
    poly->setFillAmount(0);
    poly->setFillCenter(true);
    EXPECT_EQ(MeshOf(*poly).vertexCount(), 3) << "the centre, two rim points and one triangle without area";
    EXPECT_EQ(TriangleCount(MeshOf(*poly)), 1);
}

TEST_F(PolyImage, AFrameIsAPinwheelOfFourStrips) {
    const Ref<Poly> poly = MakePoly({0, 0, 100, 40});
    poly->setKeepAspect(false);
    poly->setFillCenter(false);
    const VertexStream& mesh = MeshOf(*poly);
    ASSERT_EQ(mesh.vertexCount(), 16);
    // Each strip's lower left and upper right: (x, y, 90, 10), (xMax − 10, y, 10, 30), (x + 10, yMax − 10, 90, 10),
    // (x, y + 10, 10, 30).
    const std::pair<Vector2, Vector2> strips[] = {
        {{-50, -20}, {40, -10}}, {{40, -20}, {50, 10}}, {{-40, 10}, {50, 20}}, {{-50, -10}, {-40, 20}}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(mesh.GetVertex(4 * i).position.xy(), strips[i].first) << i;
        EXPECT_EQ(mesh.GetVertex(4 * i + 2).position.xy(), strips[i].second) << i;
    }
    // The outer 4000 less the hollow of 80 by 20 leaves 2400. The strips come to 900 + 300 + 900 +
    // 300, the same sum, so no corner is covered twice.
    EXPECT_NEAR(MeshArea(mesh), 100 * 40 - 80 * 20, 1e-3) << "no overlap";
}

TEST_F(PolyImage, TheTextureFollowsTheSkewedCorners) {
    const Ref<Poly> poly = MakePoly();
    poly->setSprite(Cut({0, 0, 32, 32}));
    // With the pivot in the lower left corner, positions run from 0 to 100, and x / 100 is
    // directly the share of the picture's width.
    poly->rectTransform()->setPivot({0, 0});
    poly->setSkew({0, 0.5f});
    const VertexStream& mesh = MeshOf(*poly);
    const Vector3 top = mesh.GetVertex(1).position;
    // The top left corner moves right by 100 · sin 0.5, about 47.9, and its u goes from 0 to about
    // 0.24. The texture is sampled where the corner now lies and is not dragged along.
    EXPECT_NEAR(top.x, 100 * std::sin(0.5f), 1e-4);
    EXPECT_NEAR(UvAt(mesh, 1).x, 0.5f * top.x / 100, 1e-6) << "the shape moves over the picture";
}

TEST_F(PolyImage, HitsFollowTheShapesRectangleOrCircle) {
    const Ref<Poly> poly = MakePoly();
    poly->setSprite(Cut({0, 0, 16, 16}));
    poly->setFillCenter(false);
    EXPECT_TRUE(Hits(*poly, {0, 0})) << "the frame's hollow counts";
    EXPECT_FALSE(Hits(*poly, {50, 0})) << "the edge does not";
    poly->setShape(ImageShape::Round);
    EXPECT_FALSE(Hits(*poly, {0, 0})) << "nearer than R − thickness";
    // 45 lies between the inner radius of 40 and the outer one of 50, while (40, 40) is about 56.6
    // from the centre.
    EXPECT_TRUE(Hits(*poly, {0, 45}));
    EXPECT_FALSE(Hits(*poly, {40, 40})) << "outside the circle";
    poly->setFillCenter(true);
    EXPECT_TRUE(Hits(*poly, {0, 0}));
    poly->setShape(ImageShape::RoundRect);
    EXPECT_TRUE(Hits(*poly, {49, 49})) << "the rounded corners are not heeded";
    poly->setShape(ImageShape::Surround);
    EXPECT_FALSE(Hits(*poly, {0, 0}));
    poly->setShape(ImageShape::Rect);
    // A rectangle would count the centre as a hit; without a sprite it does not.
    poly->setSprite(nullptr);
    EXPECT_FALSE(Hits(*poly, {0, 0}));
}

TEST_F(PolyImage, SurroundIsRefusedOnEveryRebuild) {
    const Ref<Poly> poly = MakePoly();
    poly->setShape(ImageShape::Surround);
    VertexStream stream;
    // Turns the outcome of a rebuild into text, so that one comparison covers both the type of the
    // exception and its message.
    const auto refusal = [&] {
        try {
            poly->FillMesh(stream);
        } catch (const ArgumentOutOfRangeError& error) {
            return std::string("refused: ") + error.what();
        }
        return std::string("drawn");
    };
    EXPECT_EQ(refusal(), "refused: ") << "without a message";
    // Asking again shows that a refusal is not remembered as a finished build.
    EXPECT_EQ(refusal(), "refused: ");
    // A number outside the enumeration is refused in the same way as Surround.
    poly->setShape(static_cast<ImageShape>(-1));
    EXPECT_EQ(refusal(), "refused: ");
    // Back to a shape that can be drawn, so that a later rebuild of this image is not refused.
    poly->setShape(ImageShape::Rect);
}

TEST_F(PolyImage, ARoundedRectangleIsThePathAndItsFan) {
    const Ref<Poly> poly = MakePoly();
    poly->setKeepAspect(false);
    poly->setShape(ImageShape::RoundRect);
    poly->setEllipse({10, 10});
    const VertexStream& mesh = MeshOf(*poly);
    EXPECT_EQ(mesh.vertexCount(), 49);
    // Each corner loses 16.67 + 0.33 = 17, which leaves 10000 − 68 = 9932. A true quarter circle
    // of radius 10 would lose about 21.5, so the corners are a little fuller than circular ones.
    EXPECT_NEAR(MeshArea(mesh), 100 * 100 - 4 * (100 / 6.0 + 100 / 300.0), 0.05);
}

TEST_F(PolyImage, AHoleDrawsOnlyOutsideTheEnclosingMasks) {
    const Ref<Component> outer = Add(canvas, {0, 0, 100, 100});
    Attach<Mask>(outer)->setShowMaskGraphic(false);
    const Ref<Poly> poly = Add<Poly>(outer, {0, 0, 100, 100});
    poly->setSprite(Cut({0, 0, 16, 16}));
    // The ordinary state comes first as the baseline: below a mask the image draws where the
    // stencil equals the reference.
    MeshOf(*poly);
    EXPECT_EQ(poly->canvasRenderer()->material->StateOf(0).stencil.test, Comparison::Equal);
    poly->setHole(true);
    MeshOf(*poly);
    const StencilState stencil = poly->canvasRenderer()->material->StateOf(0).stencil;
    // A hole turns the comparison round, so it draws where the mask has not left its 1. The write
    // mask of 0 keeps the hole from changing the stencil for what is drawn later.
    EXPECT_EQ(stencil.test, Comparison::NotEqual);
    EXPECT_EQ(stencil.reference, 1);
    EXPECT_EQ(stencil.writeMask, 0);
}

}  // namespace
}  // namespace keln
