/*
 * Checks the meshes of a shape image by their vertices, covered area and texture coordinates, and
 * the drawing helpers beside it by worked numbers. The usual path is to make a shape on the
 * fixture's canvas, change it through its setters, take the mesh from MeshOf and compare it with
 * plain geometry. One shape often passes through several settings within a test, so a setting
 * stays in force until a later line replaces it. Meshes that must be refused are filled straight
 * into a local stream, where the exception reaches the test.
 */
#include "framework/ui/shapes/shape_image.h"

#include <climits>

#include "platform/core/error.h"
#include "tests/framework/ui/shapes/shape_fixture.h"

namespace keln {
namespace {

using platform::canvas_test::kRed;

// Makes FillMesh callable from a test, which can then pass its own stream and catch what the call
// throws.
class Shape final : public ShapeImage_Dll {
public:
    using ShapeImage_Dll::FillMesh;
};

class ShapeImage : public ShapeFixture {
protected:
    /// 100 by 100, from (-50, -50) to (50, 50), with a square sprite of 32 pixels.
    Ref<Shape> MakeShape(Rect area = {0, 0, 100, 100}) {
        const Ref<Shape> shape = Add<Shape>(canvas, area);
        // The sprite's 32 pixels end at 0.5 of its texture in both directions, so an expected UV
        // is 0.5 times the place across the shape.
        shape->setSprite(Cut({0, 0, 32, 32}));
        return shape;
    }
};

TEST_F(ShapeImage, ANewImageDrawsTheSpriteOverItsRectangle) {
    const Ref<Shape> shape = MakeShape();
    shape->setColor({1, 0.5f, 0, 1});
    const VertexStream& mesh = MeshOf(*shape);
    ASSERT_EQ(mesh.vertexCount(), 4);
    // The corners run clockwise from the lower left, and the two triangles below share the
    // diagonal from corner 0 to corner 2.
    const Vector2 corners[] = {{-50, -50}, {-50, 50}, {50, 50}, {50, -50}};
    const Vector2 uvs[] = {{0, 0}, {0, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(mesh.GetVertex(i).position.xy(), corners[i]) << i;
        EXPECT_EQ(UvAt(mesh, i), uvs[i]) << i;
    }
    EXPECT_EQ(mesh.GetVertex(0).color, Color32(255, 128, 0, 255)) << "127.5 rounds to even";
    EXPECT_THAT(std::vector(mesh.indices().begin(), mesh.indices().end()), testing::ElementsAre(0, 1, 2, 2, 3, 0));

    shape->setSprite(nullptr);
    EXPECT_EQ(MeshOf(*shape).vertexCount(), 0) << "nothing without a sprite";
}

TEST_F(ShapeImage, SettersClampAndIgnoreChangesTooSmallToSee) {
    const Ref<Shape> shape = MakeShape();
    shape->setNumEdge(0);
    EXPECT_EQ(shape->numEdge(), 3);
    // An angle past the range is clamped, not wrapped: 400 becomes 360 and not 40.
    shape->setStartAngle(400);
    EXPECT_EQ(shape->startAngle(), 360);
    shape->setStartAngle(std::nanf(""));
    EXPECT_EQ(shape->startAngle(), 0);
    shape->setFillAmount(1.5f);
    EXPECT_EQ(shape->fillAmount(), 1);
    shape->SetValue(0.5f);
    // A step of 0.00005 is dropped and the old value kept, so the getter can be compared with
    // exactly 0.5.
    shape->SetValue(0.50005f);
    EXPECT_EQ(shape->GetValue(), 0.5f);
    shape->setFillAmount(std::nanf(""));
    EXPECT_EQ(shape->fillAmount(), 0) << "NaN is empty";
    // The shape is a value field twice over: SetValue on the shape itself takes the fill amount,
    // and the colour is reached through this interface.
    IValueField<Color>& tint = *shape;
    tint.SetValue(kRed);
    EXPECT_EQ(tint.GetValue(), kRed);
    EXPECT_EQ(shape->color(), kRed);
}

TEST_F(ShapeImage, PolygonsCoverTheAreaOfTheirSectors) {
    // A radius of 50 around the origin.
    struct Case {
        int edges;
        float fill;
        bool fillCenter;
        double area;
        int vertices;
    };
    // The outer and inner polygons are similar, so their areas go with the square of the radius
    // and the ring keeps 1 - 1600 / 2500 = 0.36. Three segments of a square ring cover 3 * 1250 *
    // 0.36 = 1350.
    const double ring = 1 - 40.0 * 40 / (50.0 * 50);  // thickness 10
    const Case cases[] = {
        {4, 0.5f, true, Sectors(2, 4, 50), 4 + 1},
        {4, 0.5f, false, Sectors(3, 4, 50) * ring, 3 * 4},  // one segment more than the fan
        {6, 1, true, Sectors(6, 6, 50), 6 + 2},
        {6, 1, false, Sectors(6, 6, 50) * ring, 6 * 4},
        {20, 0.04f, true, 0, 0},  // below one corner's share
        {20, 0.04f, false, 0, 0},
        {20, 0.33f, true, Sectors(6, 20, 50), 6 + 3},
        {7, 1, true, Sectors(7, 7, 50), 7 + 2},
    };
    const Ref<Shape> shape = MakeShape();
    shape->setShape(ImageShape::Round);
    for (const Case& c : cases) {
        // The shape is shared by the whole table, so each case sets all three varying properties
        // and inherits none from the case before.
        shape->setNumEdge(c.edges);
        shape->setFillAmount(c.fill);
        shape->setFillCenter(c.fillCenter);
        const VertexStream& mesh = MeshOf(*shape);
        EXPECT_EQ(mesh.vertexCount(), c.vertices) << c.edges << " at " << c.fill << (c.fillCenter ? " filled" : "");
        // MeshArea adds absolute areas, so a doubled triangle would show as too much, while one
        // without area changes only the counts.
        EXPECT_NEAR(MeshArea(mesh), c.area, 1e-3) << c.edges << " at " << c.fill << (c.fillCenter ? " filled" : "");
    }
    shape->setNumEdge(6);
    shape->setFillAmount(1);
    shape->setFillCenter(true);
    EXPECT_EQ(TriangleCount(MeshOf(*shape)), 7) << "six sectors and one without area";
}

TEST_F(ShapeImage, APolygonStartsAtItsAngleAndTurnsEitherWay) {
    const Ref<Shape> shape = MakeShape();
    shape->setShape(ImageShape::Round);
    shape->setNumEdge(4);
    shape->setStartAngle(90);
    // 0.25 * 4 is exactly one sector; any less would draw nothing and leave no vertex 2 to read.
    shape->setFillAmount(0.25f);
    // The centre, the first corner at the top, then the next a quarter turn on.
    const auto second = [&] { return MeshOf(*shape).GetVertex(2).position.xy(); };
    EXPECT_NEAR(MeshOf(*shape).GetVertex(1).position.y, 50, 1e-4);
    EXPECT_NEAR(second().x, 50, 1e-4) << "clockwise from the top is to the right";
    // The lambda asks for the mesh anew, so it sees the turn: from (0, 50) the next corner is now
    // (-50, 0).
    shape->setClockWise(false);
    EXPECT_NEAR(second().x, -50, 1e-4);
    EXPECT_NEAR(UvAt(MeshOf(*shape), 0).x, 0.25f, 1e-6) << "the centre of the sprite";
}

TEST_F(ShapeImage, AFrameIsFourBandsUnlessTooThinOrTooThick) {
    const Ref<Shape> shape = MakeShape({0, 0, 100, 60});
    shape->setSprite(Cut({0, 0, 50, 30}));
    shape->setFillCenter(false);
    // The bands are 10 thick. Left and right take the full height, bottom and top only the 80
    // between them, so no corner counts twice: 2 * 600 + 2 * 800 = 2800.
    EXPECT_NEAR(MeshArea(MeshOf(*shape)), 100 * 60 - 80 * 40, 1e-3);
    EXPECT_THAT(QuadCorners(MeshOf(*shape)),
                testing::ElementsAre(Vector2(-50, -30), Vector2(-40, -30), Vector2(40, -30), Vector2(-40, 20)));
    shape->setThickness(0.0001f);
    EXPECT_EQ(MeshOf(*shape).vertexCount(), 0);
    shape->setThickness(std::nanf(""));
    EXPECT_EQ(MeshOf(*shape).vertexCount(), 0);
    // Half the sides are 50 and 30, so bands of 50 leave no hole and one quad replaces the four.
    shape->setThickness(50);
    EXPECT_EQ(MeshOf(*shape).vertexCount(), 4) << "as thick as half of both sides: filled";
}

// The 49 points are the start and then, for each of the four corners, the end of a straight edge
// and the 11 points of a curve in ten segments: 1 + 4 * (1 + 11).
TEST_F(ShapeImage, ARoundedRectangleIsItsPathOfFortyNinePointsAndAFan) {
    const Ref<Shape> shape = MakeShape();
    shape->setShape(ImageShape::RoundRect);
    EXPECT_EQ(MeshOf(*shape).vertexCount(), 49) << "the curves collapse onto the corners";
    EXPECT_NEAR(MeshArea(MeshOf(*shape)), 100 * 100, 1e-2);
    // The corner boxes are 20 wide and 30 high, so the path starts at -50 + 20 = -30. In each box
    // of 600 the curve cuts off 100 and its chords 2 more, which leaves 10000 - 408 = 9592.
    shape->setEllipse({20, 30});
    const VertexStream& mesh = MeshOf(*shape);
    ASSERT_EQ(mesh.vertexCount(), 49);
    EXPECT_EQ(TriangleCount(mesh), 50);
    // Each corner cuts off a sixth of its box from the curve, plus what ten chords miss of the curve's segment.
    EXPECT_NEAR(MeshArea(mesh), 100 * 100 - 4 * (20 * 30 / 6.0 + 20 * 30 / 300.0), 0.05);
    EXPECT_EQ(mesh.GetVertex(0).position.xy(), Vector2(-30, -50));
    EXPECT_EQ(mesh.GetVertex(2).position.xy(), mesh.GetVertex(1).position.xy()) << "a curve repeats its start";
    EXPECT_NEAR(UvAt(mesh, 0).x, 0.5f * 20 / 100, 1e-6);
}

TEST_F(ShapeImage, ASkewLeansAboutThePivotAndTheRectanglesPictureLeansWithIt) {
    const Ref<Shape> shape = MakeShape();
    shape->rectTransform()->setPivot({0, 0});  // the rectangle is (0, 0) to (100, 100)
    shape->setSkew({0, 0.5f});
    const VertexStream& mesh = MeshOf(*shape);
    EXPECT_EQ(mesh.GetVertex(0).position.xy(), Vector2(0, 0)) << "the pivot stays";
    // The upper left corner leans by its height above the pivot: 100 * sin(0.5), about 47.9.
    EXPECT_NEAR(mesh.GetVertex(1).position.x, 100 * std::sin(0.5f), 1e-4);
    EXPECT_EQ(UvAt(mesh, 1), Vector2(0, 0.5f)) << "the corner keeps its place in the picture";

    shape->setShape(ImageShape::RoundRect);
    const VertexStream& path = MeshOf(*shape);
    // Here the expected UV is worked out from the position after the lean; the plain rectangle
    // above keeps the UV of the place before it.
    const UiVertex top = path.GetVertex(13);  // (x1, y1) after the right edge and the first curve
    EXPECT_NEAR(UvAt(path, 13).x, 0.5f * top.position.x / 100, 1e-6) << "the picture stays put";
}

TEST_F(ShapeImage, ASurroundFramesAnotherRectangleAndDrawsAsARectangleWithoutOne) {
    const Ref<Shape> shape = MakeShape();
    shape->setShape(ImageShape::Surround);
    EXPECT_EQ(MeshOf(*shape).vertexCount(), 4);
    const Ref<RectTransform> hole = RectTransform::Create("hole", shape->rectTransform());
    hole->PlaceFromEdge(RectEdge::Left, 0, 40);
    hole->PlaceFromEdge(RectEdge::Bottom, 0, 20);  // its own rectangle is (-20, -10) to (20, 10)
    shape->setSurround(hole);
    // The offset's first part moves the hole's left side from -20 to -25, so the hole is 45 by 20.
    // Vertex 4 opens the second band, 25 in from the left: 0.5 * 25 / 100 = 0.125.
    shape->setSurroundOffset({-5, 0, 0, 0});
    const VertexStream& mesh = MeshOf(*shape);
    EXPECT_THAT(QuadCorners(mesh),
                testing::ElementsAre(Vector2(-50, -50), Vector2(-25, -50), Vector2(20, -50), Vector2(-25, 10)));
    EXPECT_NEAR(MeshArea(mesh), 100 * 100 - 45 * 20, 1e-3);
    EXPECT_EQ(UvAt(mesh, 4), Vector2(0.5f * 25 / 100, 0)) << "the sprite spans the whole frame";

    // Destroying the target passes through no setter of the shape, so the rebuild is asked for by
    // hand.
    DestroyImmediate(hole->sceneObject());
    shape->SetVerticesDirty();
    EXPECT_EQ(MeshOf(*shape).vertexCount(), 4) << "a destroyed target is none";
}

TEST_F(ShapeImage, BadShapesAndHugeCornerCountsAreRefused) {
    const Ref<Shape> shape = MakeShape();
    VertexStream stream;
    shape->setShape(static_cast<ImageShape>(7));
    try {
        shape->FillMesh(stream);
        ADD_FAILURE() << "an unknown shape is drawn";
    } catch (const ArgumentOutOfRangeError& error) {
        EXPECT_STREQ(error.what(), "") << "refused without a message";
    }
    shape->setShape(ImageShape::Round);
    // A fan and a ring need different vertex counts for the same edges, so the limit is tried on
    // both.
    shape->setNumEdge(INT_MAX);
    EXPECT_THROW(shape->FillMesh(stream), OutOfRangeError) << "refused at the mesh's limit, not looped over";
    shape->setFillCenter(false);
    EXPECT_THROW(shape->FillMesh(stream), OutOfRangeError);
    // The shape is still on the canvas after the last check, so it is left with a corner count
    // that can be drawn.
    shape->setNumEdge(20);
}

TEST_F(ShapeImage, ThePenDrawsLinesAndCurves) {
    VertexStream stream;
    GraphicTools::MoveTo(stream, {0, 0, 0}, {0, 0}, kRed);
    // The pen keeps its place between calls. After the curves of 0 and -1 segments it stands at
    // their end, (10, 10), where the third curve begins.
    GraphicTools::CurveTo(stream, {10, 0}, {10, 10, 0}, {1, 0}, {1, 1}, kRed, 0);
    EXPECT_EQ(stream.vertexCount(), 2) << "no segments: the start alone";
    GraphicTools::CurveTo(stream, {10, 0}, {10, 10, 0}, {1, 0}, {1, 1}, kRed, -1);
    EXPECT_EQ(stream.vertexCount(), 2);
    GraphicTools::CurveTo(stream, {20, 10}, {20, 20, 0}, {2, 1}, {2, 2}, kRed, 4);
    ASSERT_EQ(stream.vertexCount(), 7);
    EXPECT_EQ(stream.GetVertex(2).position, Vector3(10, 10, 0)) << "a curve starts at the pen";
    // Four segments add five points, so vertex 4 lies at 2 / 4 and its x is 0.25 * 10 + 0.5 * 20 +
    // 0.25 * 20 = 17.5. CaculateBezier takes the control point last, CurveTo takes it first.
    EXPECT_EQ(stream.GetVertex(4).position.xy(), GraphicTools::CaculateBezier(0.5f, {10, 10}, {20, 20}, {20, 10}));
    EXPECT_EQ(stream.GetVertex(4).position.xy(), Vector2(17.5f, 12.5f));
    EXPECT_EQ(stream.GetVertex(4).uv0.xy(), Vector2(1.75f, 1.25f));
    EXPECT_EQ(stream.GetVertex(6).position.xy(), Vector2(20, 20));
    // The refusal comes before any vertex is added: the stream still holds 7.
    EXPECT_THROW(GraphicTools::CurveTo(stream, {}, {}, {}, {}, kRed, INT_MAX), OutOfRangeError);
    EXPECT_EQ(stream.vertexCount(), 7);

    // x is 5 / 20 = 0.25 of the way across and lands at 0.5 + 0.25 * 0.5 = 0.625. The Rect form
    // takes sizes and the Vector4 form the far corner, so 20 by 40 turns into 30 and 50.
    EXPECT_EQ(GraphicTools::TransferUV(Vector3(15, 30, 0), Rect(10, 10, 20, 40), Rect(0.5f, 0, 0.5f, 1)),
              Vector2(0.625f, 0.5f));
    EXPECT_EQ(GraphicTools::TransferUV(Vector2(15, 30), Vector4(10, 10, 30, 50), Vector4(0.5f, 0, 1, 1)),
              Vector2(0.625f, 0.5f));
}

TEST_F(ShapeImage, DrawingDimensionsFitTheSpriteAndItsMask) {
    const Ref<Shape> shape = MakeShape({0, 0, 100, 50});
    const Ref<Sprite> tall = Cut({0, 0, 10, 20});
    EXPECT_EQ(GraphicTools::GetDrawingDimensions(*shape, tall, false), Vector4(-50, -25, 50, 25));
    // Kept in proportion, 10 by 20 fills the height of 50 and needs a width of 25, centred on the
    // rectangle.
    EXPECT_EQ(GraphicTools::GetDrawingDimensions(*shape, tall, true), Vector4(-12.5f, -25, 12.5f, 25));
    EXPECT_EQ(GraphicTools::GetDrawingDimensions(*shape, nullptr, true), Vector4(-50, -25, -50, -25))
        << "nothing to show";
    EXPECT_EQ(GraphicTools::GetMaskDimensions(*shape, tall, {2, 5, 5, 10}, false), Vector4(-10, 0, 50, 25));
}

TEST(ColorAreaTest, AGradientRunsUpItsRectangle) {
    ColorArea area;
    area.a = {0, 0, 0, 1};
    area.b = {1, 1, 1, 1};
    // The rectangle spans y from 10 to 30, so 15 is a quarter of the way from a to b, and beyond
    // either edge the end colour holds. The matrix lifts y = 5 to 15 and gives the same quarter.
    area.rect = {0, 10, 10, 20};
    EXPECT_EQ(area.Caculate({5, 0}), area.a);
    EXPECT_EQ(area.Caculate({5, 40}), area.b);
    EXPECT_EQ(area.Caculate({5, 15}), Color(0.25f, 0.25f, 0.25f, 1));
    Matrix4x4 up;
    up(1, 3) = 10;
    EXPECT_EQ(area.Caculate({5, 5}, up), Color(0.25f, 0.25f, 0.25f, 1));
    EXPECT_EQ(area.contours[3], Vector2());
}

}  // namespace
}  // namespace keln
